#pragma once
// Reader of the version texts a program file carries (description, version, company,
// product). Programs here are ELF files, which hold no such texts: Open answers false and
// every getter the empty text, the answers the callers already give for a file without
// version information.

#include <cstdint>
#include <string>

class CFileVersion {
public:
    CFileVersion() = default;
    ~CFileVersion() { Close(); }

    bool Open(const std::string& path);
    void Close();
    // The named text in the given translation (0: the file's first); empty when closed.
    std::string QueryValue(const std::string& name, uint32_t translation = 0) const;

    std::string GetFileDescription() const { return QueryValue("FileDescription"); }
    std::string GetFileVersion() const { return QueryValue("FileVersion"); }
    std::string GetInternalName() const { return QueryValue("InternalName"); }
    std::string GetCompanyName() const { return QueryValue("CompanyName"); }
    std::string GetProductName() const { return QueryValue("ProductName"); }
    std::string GetProductVersion() const { return QueryValue("ProductVersion"); }

private:
    uint32_t translation_ = 0;  // language in the high half, code page in the low; 0 when closed
};
