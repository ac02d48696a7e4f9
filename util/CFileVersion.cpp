#include "util/CFileVersion.h"

bool CFileVersion::Open(const std::string& path)
{
    (void)path;
    Close();
    return false;
}

void CFileVersion::Close()
{
    translation_ = 0;
}

std::string CFileVersion::QueryValue(const std::string& name, uint32_t translation) const
{
    (void)name;
    (void)translation;
    return std::string();
}
