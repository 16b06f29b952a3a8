/*
 * Resolves program file names within dir by asking dos::entryPath directly.
 */
#include "frame/programm.h"

#include "dos/find.h"

std::filesystem::path Programm::datei(std::string_view name) const { return dos::entryPath(dir, name); }
