#pragma once

// A fresh folder under the system's temporary folder for a benchmark's
// files, removed with its contents when the object goes (at exit for the
// static fixtures). Path() is empty when the folder could not be made.

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class CBenchFolder
{
public:
    CBenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~CBenchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
