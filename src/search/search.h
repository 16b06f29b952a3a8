#pragma once
// Searching: F5 searches the catalogues of all archives, F4 that of the loaded archive.

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

void ALLEKATALOGE(frame::Programm& p);   // F5
void NURARCHIV(frame::Programm& p);      // F4

}  // namespace search
