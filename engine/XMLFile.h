#pragma once

#include "platform/core/Types.h"

#include <string>
#include <vector>

#include <tinyxml.h>

// One XML settings file: sections under the root element "ROOT", keys inside
// sections, values as attributes. The whole file is kept parsed and written
// back after every change. Text is GBK; the file declares "GB2312".
//
// Names pass through the prefix rule (AddPreFix/DelPreFix) so that names that
// start with a digit or "_" still make XML element names. A name that would
// not make a valid element or attribute name is refused by every call that
// writes. Saving goes through a temporary file in the same folder, so a file
// is never left half written; a failed save is reported.
//
// Results are 1 for success or found and 0 otherwise, unless stated.
class CXMLFile {
public:
    // Loads the file; a missing or empty one is created empty. An existing
    // file that cannot be parsed is first kept beside it under a dated name
    // (CSetAsideFile); when no copy can be made it is left alone and the
    // object works without a document. When deferSave is not 0, changes
    // wait for SaveFile.
    CXMLFile(const std::string& path, int deferSave);
    ~CXMLFile();
    CXMLFile(const CXMLFile&) = delete;
    CXMLFile& operator=(const CXMLFile&) = delete;

    std::string& GetFileName() { return m_path; }
    int SaveFile();

    // Key values: the attribute of the first key of that name in the first
    // section of that name that holds it, searched depth-first under ROOT.
    // "" when the key lacks the attribute; the default when there is no key.
    std::string GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                            const std::string& defaultValue);
    // Numeric forms: an empty text gives the default, other text is read as
    // atoi/atof read it.
    int GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                    int defaultValue);
    ULONG GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                      ULONG defaultValue);
    double GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                       double defaultValue);

    // Sets a key's attribute in the first section of that name directly under
    // ROOT, creating the section and key at the end as needed.
    int SetKey(const std::string& value, const std::string& key, const std::string& section,
               const std::string& attribute);
    int SetKey(int value, const std::string& key, const std::string& section, const std::string& attribute);
    // Written as a signed number, so it reads back through the int form.
    int SetKey(ULONG value, const std::string& key, const std::string& section, const std::string& attribute);
    int SetKey(double value, const std::string& key, const std::string& section, const std::string& attribute);

    int IsKeyExists(const std::string& section, const std::string& key);
    // 1 whenever the document has a root, whether or not a key went.
    int DelKey(const std::string& key, const std::string& section);
    // Appends the key names of the first section of that name under ROOT.
    int GetKeyNames(const std::string& section, std::vector<std::string>& names);

    int IsSectionExists(const std::string& section);
    // Section values are attributes of the section element; saved at once.
    int SetSectionValue(const std::string& value, const std::string& section, const std::string& attribute);
    int SetSectionValue(int value, const std::string& section, const std::string& attribute);
    int SetSectionValue(double value, const std::string& section, const std::string& attribute);
    std::string GetSectionValue(const std::string& section, const std::string& attribute,
                                const std::string& defaultValue);
    int GetSectionValue(const std::string& section, const std::string& attribute, int defaultValue);
    double GetSectionValue(const std::string& section, const std::string& attribute, double defaultValue);
    int DelSection(const std::string& section);
    int DelAllSections();
    int RenameSection(const std::string& oldName, const std::string& newName);

    // The names of ROOT's children.
    int GetSectionNames(std::vector<std::string>& names);
    // The key names of the first section of that name at any depth.
    int GetSectionNames(const std::string& section, std::vector<std::string>& names);

    // The recursive steps of the two deep searches, from an element of the
    // document; the names must already carry their prefix.
    int GetSectionNames(TiXmlElement* element, std::string& section, std::vector<std::string>& names);
    int GetKeyValue(TiXmlElement* element, std::string& key, std::string& section, std::string& attribute,
                    std::string& value);

    // No settings file nests deeper. The parser recurses once per level, so a
    // deeper text is refused before it is parsed.
    static constexpr int kMaxDepth = 64;
    // Parses XML text as every reader of settings and server files does:
    // false, nothing parsed, when it nests deeper than kMaxDepth; else
    // whether it parsed to a root element.
    static bool ParseText(TiXmlDocument& document, const std::string& text);
    // Whether the elements of the text nest deeper than kMaxDepth as the
    // parser would read them. Texts whose markup the parser could read
    // otherwise than this count (a declaration after the start, '<' inside a
    // tag) count as too deep.
    static bool NestsTooDeep(const char* text, size_t length);

    // "_" before a name that starts with a digit or "_"; DelPreFix undoes it.
    static void AddPreFix(std::string& name);
    static void DelPreFix(std::string& name);
    // Whether the name, once prefixed, makes an element or attribute name
    // that reads back as it was written.
    static bool IsValidName(const std::string& name);

private:
    TiXmlElement* Root() const;
    TiXmlElement* FindSection(const std::string& prefixedSection) const;
    int SaveAfterChange();

    std::string m_path;
    int m_deferSave;
    TiXmlDocument* m_document = nullptr;
};
