#pragma once
// --export html: a static site of the archives that any current browser opens offline
// from the file system, without a server. Plain HTML, CSS and one small script of our own;
// every text goes into the pages escaped, or through the script's textContent.
//
//   index.html             every box and archive (name, files, total size), and the search
//   dN.html                the page of the N-th disc: its folders, walked by the address's #
//   style.css  site.js     the look and the script
//   data/discs.js          the discs' names and sizes
//   data/cN-K.js           the entries of disc N, 256 to a file: path, kind, size, date,
//                          description
//   data/s-XY.js           the search index: every word of the names and descriptions
//                          starting with XY, each with the entries it stands in
//
// Pages load the data with script elements (a file:// page may not fetch); a search loads
// one index file and the entry files of the hits it shows, so a shelf of hundreds of discs
// answers at once.

#include <filesystem>
#include <vector>

#include "cli/archive_texts.h"

namespace cli {

// Writes the site into `dir` (made when missing). Throws dos::Error.
void writeHtmlSite(const std::filesystem::path& dir, const std::vector<ArchiveText>& archives);

}  // namespace cli
