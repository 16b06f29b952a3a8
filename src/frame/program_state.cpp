/*
 * Resolves program file names against dir through the shared files::path lookup.
 */
#include "frame/program_state.h"

#include "frame/program_files.h"

namespace frame {

std::filesystem::path Programm::datei(std::string_view name) const { return files::path(dir, name); }

}  // namespace frame
