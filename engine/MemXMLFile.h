#pragma once

#include "engine/XMLFile.h"

#include <string>
#include <vector>

// A thin owner of one settings file kept on the heap, for classes that hold a
// settings file for their whole life. Every call is forwarded; without a file
// each call returns 0 or its default.
class CMemXMLFile {
public:
    virtual ~CMemXMLFile();
    CMemXMLFile(const CMemXMLFile&) = delete;
    CMemXMLFile& operator=(const CMemXMLFile&) = delete;

    int GetKeyNames(const std::string& section, std::vector<std::string>& names);
    int DelSection(const std::string& section);
    int DelAllSections();

    std::string GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                            const std::string& defaultValue);
    int GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                    int defaultValue);
    ULONG GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                      ULONG defaultValue);
    double GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                       double defaultValue);

    int SetKey(const std::string& value, std::string& key, std::string& section, std::string attribute);
    int SetKey(int value, std::string& key, std::string& section, std::string attribute);
    int SetKey(ULONG value, std::string& key, std::string& section, std::string attribute);
    int SetKey(double value, std::string& key, std::string& section, std::string attribute);

protected:
    // Opens the file with saving after every change.
    explicit CMemXMLFile(const char* path);
    CMemXMLFile() = default;

private:
    CXMLFile* m_file = nullptr;
};
