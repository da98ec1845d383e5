// A style that the test hands the real program on its command line (-style numeros). Qt loads it
// while the application object is made; the first time the program's event loop turns, after
// everything main sets up before it, it writes a number with the C library's printf, as the
// libraries that write files do, to the file named in TARNEX_PRUEBA_NUMERO, and ends the program
// there.

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

class EstiloNumeros : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "estilo_numeros.json")

public:
    QStyle* create(const QString& clave) override {
        if (clave.compare(QLatin1String("numeros"), Qt::CaseInsensitive) != 0) return nullptr;
        QTimer::singleShot(0, [] {
            const QByteArray fichero = qgetenv("TARNEX_PRUEBA_NUMERO");
            std::FILE* f = fichero.isEmpty() ? nullptr : std::fopen(fichero.constData(), "w");
            if (!f) std::_Exit(3);
            std::fprintf(f, "%.2f", 1234.5);
            // Ended here: what the program would do next is not this test's.
            std::_Exit(std::fclose(f) == 0 ? 0 : 4);
        });
        return new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
};

#include "estilo_numeros.moc"
