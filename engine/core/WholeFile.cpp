/*
 * Reads a regular file whole into a string or byte vector, and replaces a file by way of a
 * temporary copy. Both reading overloads share one template, which works on the file descriptor
 * directly; replacing writes the copy first and renames it only if no error was recorded.
 */
#include "engine/core/WholeFile.h"

#include <cerrno>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

template <class Buffer>
bool readInto(const std::filesystem::path& file, Buffer& out) {
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // open succeeds on a directory too, so the type check is what turns directories, pipes and
    // devices away.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // A file that grows while read is cut at the size seen; one that shrinks ends early.
        while (ok && done < out.size()) {
            ssize_t got = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
            // A signal may interrupt the read before any byte arrives; nothing is lost, so the
            // same range is asked for again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) ok = false;
            else if (got == 0) out.resize(done);
            else done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool WholeFile::Read(const std::filesystem::path& file, std::string& out) { return readInto(file, out); }

bool WholeFile::Read(const std::filesystem::path& file, std::vector<std::uint8_t>& out) { return readInto(file, out); }

bool WholeFile::Replace(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::error_code& error) {
    error.clear();
    // The process id keeps two games sharing a data folder from writing into one copy.
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            error = std::make_error_code(std::errc::io_error);
    }
    // The copy sits in the same folder, hence on the same file system, where a rename swaps the
    // name in one step.
    if (!error) std::filesystem::rename(temporary, file, error);
    if (error) {
        // The cleanup gets its own error code so that the caller still sees the first failure.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
