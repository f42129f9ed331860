#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log: fixed English texts with {0}-style placeholders ({0:00} pads to two digits).
class Log {
public:
    template <class... A>
    static void Info(std::string_view format, const A&... args) { write(LogLevel::Info, Format(format, args...)); }
    template <class... A>
    static void Warning(std::string_view format, const A&... args) { write(LogLevel::Warning, Format(format, args...)); }
    template <class... A>
    static void Error(std::string_view format, const A&... args) { write(LogLevel::Error, Format(format, args...)); }

    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        std::vector<std::string> parts;
        (parts.push_back(toText(args)), ...);
        return FormatList(format, parts);
    }
    static std::string FormatList(std::string_view format, const std::vector<std::string>& args);

    // Lines at or above this level are printed to stderr (tests may raise it to keep quiet).
    static void SetPrintLevel(LogLevel level);
    static void SetPrinting(bool enabled);

    // Collects every line written while it lives (nested captures all see the lines).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& Lines() const { return m_lines; }
        bool Contains(std::string_view text, LogLevel level) const;
        std::size_t Count(LogLevel level) const;
        void Clear() { m_lines.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> m_lines;
    };

private:
    static void write(LogLevel level, std::string text);
    template <class T>
    static std::string toText(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_convertible_v<T, std::string_view>) return std::string(std::string_view(v));
        else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }
};

}  // namespace engine
