// Placeholder until the searches exist.
#include "search/search.h"
void ALLEKATALOGE(Programm&) {}
void NURARCHIV(Programm&) {}
