#pragma once

// A record window (a document, a work report) as the window registry opens it for a list's double
// click: it keeps what it was handed, and the ones open can be counted and read.

#include <QList>
#include <QString>
#include <QWidget>

namespace tarnex::prueba {

class DocumentoAbierto : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString FicheroMDB MEMBER FicheroMDB)
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)
public:
    static QList<DocumentoAbierto*>& abiertos() {
        static QList<DocumentoAbierto*> r;
        return r;
    }
    DocumentoAbierto() { abiertos() << this; }
    ~DocumentoAbierto() override { abiertos().removeAll(this); }
    QString CodigoBusqueda, NombreDocumento, FicheroMDB;
    bool RefrescoBlanco = false;
};

}  // namespace tarnex::prueba
