// Starts as the program starts (its application object, then what main sets up) and writes a
// number with the C library's printf, as the libraries that write files do, to the file it is
// given.

#include "app/ArranquePrograma.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarnex::prepara_aplicacion();
    if (argc != 2) return 2;
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    std::fprintf(f, "%.2f", 1234.5);
    return std::fclose(f) == 0 ? 0 : 1;
}
