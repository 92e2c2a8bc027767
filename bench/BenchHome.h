#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A scratch program folder with its config and data folders, which the
// process takes as its home (ORVEL_HOME) while it lives; removed after.
class BenchHome {
public:
    explicit BenchHome(const char* prefix = "orvel-bench")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            return;
        m_path = pattern;
        std::filesystem::create_directories(File("config"));
        std::filesystem::create_directories(File("data"));
        setenv("ORVEL_HOME", m_path.c_str(), 1);
    }
    ~BenchHome()
    {
        if (m_path.empty())
            return;
        unsetenv("ORVEL_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    // False when no folder could be made.
    bool Made() const { return !m_path.empty(); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
