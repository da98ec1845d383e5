#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace tarnex::pruebas {

// A CUPS scheduler of the test's own, as a print server of a firm: cupsd on 127.0.0.1 on a free
// port with its configuration, spool and logs in a temporary folder, and CUPS-PDF queues that
// write what they print into a folder of the test. While it lives the program prints to it
// (CUPS_SERVER); it is stopped, within a bounded time, when it goes, and the program points back
// at no print service.
class ServidorCups {
public:
    ~ServidorCups();

    // Empty when the scheduler answers; otherwise why it could not start.
    QString arranca();
    // A CUPS-PDF queue of that name (made unique to this run) whose PDFs land in `salida`; the
    // first one made is the default. Gives the queue's real name, empty when it could not be made.
    QString anade_cola(const QString& nombre, const QString& salida);
    // The queue stops accepting jobs (cupsreject), or goes (lpadmin -x).
    bool rechaza(const QString& cola);
    bool borra(const QString& cola);
    // The scheduler stops: the print service no longer answers.
    void para();

    struct Trabajo {
        int id = 0;
        QString nombre;
        int copias = 1;
        QString estado;   // "pending", "processing", "completed", "canceled", "aborted"...
    };
    // Every job the queue has had, as the scheduler tells them (IPP Get-Jobs).
    std::vector<Trabajo> trabajos(const QString& cola);
    // Waits until the queue has had `n` jobs and every one of them ended; true when it did.
    bool espera_trabajos(const QString& cola, int n);
    // The PDFs the queue wrote into `salida` once they are whole, oldest first.
    QStringList pdfs(const QString& salida) const;

private:
    QString orden(const QString& programa, const QStringList& argumentos);
    QString uri(const QString& cola) const;

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess servidor_;
    int puerto_ = 0;
    QStringList colas_;
    QStringList configuraciones_;   // the per-queue files of cups-pdf, removed at the end
};

}  // namespace tarnex::pruebas
