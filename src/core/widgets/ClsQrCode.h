#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tarnex {

// QR codes drawn and read by the program itself: nothing is sent to an outside service.
// The QR code of the text (UTF-8, error correction `nivel` L, M, Q or H) black on white, each
// module `pixeles` pixels square, with a quiet zone of `margen` modules on every side; `modulos`,
// when given, gets the symbol's width in modules. A null image when the text cannot be coded.
QImage imagen_qr(const QString& texto, const QString& nivel, int margen, int pixeles,
                 int* modulos = nullptr);

class ClsQrCode {
public:
    // The QR code of the text as a Width x Height picture, or a null image when the text cannot
    // be coded. `Encoding` "UTF-8" (or "ISO-8859-1") is how the text becomes bytes;
    // `ErrCorrectionLevel` L, M, Q or H; `Margin` a quiet zone of that many modules. A white
    // ForeColor and a black BackColor (0xBBGGRR) stand for the usual black on white.
    QImage GetPictureQrCode(const QString& sText, qint32 Width, qint32 Height,
                            const QString& Encoding = QStringLiteral("UTF-8"),
                            const QString& ErrCorrectionLevel = QStringLiteral("L"),
                            qint32 ForeColor = 0xFFFFFF, qint32 BackColor = 0, qint32 Margin = 0);

    // The text of the first code found in a picture; false when none is found.
    bool DecodeFromStream(const QByteArray& InBytes, QString& OutStrDecode);
    bool DecodeFromPicture(const QImage& oPicture, QString& OutStrDecode);
    bool DecodeFromFile(const QString& sFile, QString& OutStrDecode);
    // The picture is fetched over http(s), certificates checked, each wait bounded by its step
    // (15 s to connect and ask, 60 s between two blocks); called on the interface thread it runs
    // off it, under the run's panel with «Cancelar». False when it cannot be fetched or holds no
    // code; `motivo`, when given, gets why in the program's words.
    bool DecodeFromUrl(const QString& sUrl, QString& OutStrDecode, QString* motivo = nullptr);
};

}  // namespace tarnex
