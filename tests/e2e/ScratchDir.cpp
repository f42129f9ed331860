/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "tests/e2e/ScratchDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace e2e {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tt-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string ScratchDir::File(const std::string& name) const { return (fs::path(m_path) / name).string(); }

}  // namespace e2e
