#pragma once

#include <QString>
#include <functional>

namespace tarnex::pruebas {

// Runs `imprime` with the print dialog answered by the one installed printer, a PDF file at
// `pdf`, and gives the text of its pages as pdftotext lays them out (empty when nothing was
// printed). The printer, its dialog and the printer list are put back afterwards.
QString imprime_en_pdf(const QString& pdf, const std::function<void()>& imprime);

}  // namespace tarnex::pruebas
