#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarnex {

// The roots of a key path, with the numbers that the older program passed as root arguments.
namespace raiz {
constexpr qint64 Clases = 0x80000000;              // "HKEY_CLASSES_ROOT", "HKCR\"
constexpr qint64 UsuarioActual = 0x80000001;       // "HKEY_CURRENT_USER", "HKCU\"
constexpr qint64 MaquinaLocal = 0x80000002;        // "HKEY_LOCAL_MACHINE", "HKLM\"
constexpr qint64 Usuarios = 0x80000003;            // "HKEY_USERS", "HKU\"
constexpr qint64 Rendimiento = 0x80000004;         // "HKEY_PERFORMANCE_DATA", "HKPD\"
constexpr qint64 ConfiguracionActual = 0x80000005; // "HKEY_CURRENT_CONFIG", "HKCC\"
constexpr qint64 DatosDinamicos = 0x80000006;      // "HKEY_DYN_DATA", "HKDD\"
}  // namespace raiz

// Value types by their registry numbers. The settings store keeps text only, so every value
// read back is of type Texto.
namespace tipo_registro {
constexpr long Ninguno = 0;
constexpr long Texto = 1;
constexpr long TextoExpandible = 2;
constexpr long Binario = 3;
constexpr long Numero = 4;
constexpr long ListaTextos = 7;
}  // namespace tipo_registro

// Result codes of the members that answer a number.
namespace resultado_registro {
constexpr long Correcto = 0;
constexpr long NoEncontrado = 2;
constexpr long AccesoDenegado = 5;
constexpr long ClaveNoValida = 6;
constexpr long ParametroNoValido = 87;
constexpr long MasDatos = 234;
constexpr long NoHayMas = 259;
}  // namespace resultado_registro

// Access rights asked for when opening a key (kept for callers; the store does not check them).
namespace acceso_registro {
constexpr long Consulta = 0x0001;
constexpr long Lectura = 0x20019;
constexpr long Escritura = 0x20006;
constexpr long Total = 0xF003F;
}  // namespace acceso_registro

// The program's access to what it kept in the registry. The per-user program settings lived under
// "HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<title>\<section>"; here those paths map
// onto the settings store (one AlmacenConfiguracion per title), and the keys above them are
// listed as they were. Paths outside that tree (file associations, classes, machine keys) do not
// exist here: reads find nothing and writes are refused. Instances are independent.
class cQueryReg {
public:
    cQueryReg();

    long CreateKey(const QString& sKey);
    bool ExistKey(const QString& sKey);
    QString ClassCLSID(const QString& sClass);
    QString ClassTypeLib(const QString& sClass);

    QVariant GetRegDWord(const QString& sKey, const QString& sValue = {},
                         qint64 hKey = raiz::UsuarioActual, bool bAsString = false);
    QVariant GetReg(const QString& sKey, const QString& sValue = {},
                    qint64 hKey = raiz::UsuarioActual, bool bAsString = false);
    long GetRegType(const QString& sKey, const QString& sValue = {},
                    qint64 hKey = raiz::UsuarioActual);
    QVariant GetRegBinary(const QString& sKey, const QString& sValue = {},
                          qint64 hKey = raiz::UsuarioActual, bool bAsString = false);
    QString GetRegString(const QString& sKey, const QString& sValue = {},
                         qint64 hKey = raiz::UsuarioActual);
    QString QueryRegBase(const QString& sValue, qint64 hKey = raiz::Clases);

    // Key handles: a handle given back by OpenKeyEx is closed by the caller with CloseKey.
    long OpenKeyEx(qint64 hKey, const QString& lpSubKey, long ulOptions, long samDesired,
                   qint64& phkResult);
    long OpenKeyQuery(qint64 hKey, const QString& lpSubKey, long ulOptions, long samDesired,
                      qint64& phkResult);
    long EnumValueString(qint64 hKey, long dwIndex, QString& lpValueName, long& lpcbValueName,
                         long lpReserved, long& lpType, QString& lpData, long& lpcbData);
    long EnumValue(qint64 hKey, long dwIndex, QString& lpValueName, long& lpcbValueName,
                   long lpReserved, long& lpType, QByteArray& lpData, long& lpcbData);
    long CloseKey(qint64 hKey);
    long QueryInfoKey(qint64 hKey, long& lpcbMaxValueNameLen);
    long EnumKeyEx(qint64 hKey, long dwIndex, QString& lpName, long& lpcbName);

    // Names alone with bSoloClaves, else the folders, in the order they were found.
    QStringList ShellFolders(bool bSoloClaves = false, bool Usuario = true);
    // A folder by its name ("Desktop", "Personal"...) or its 1-based position; empty when absent.
    QString GetFolder(const QVariant& vIndex);

    long RegSetValue2(qint64 hKey, const QString& lpSubKey, long dwType, const QString& lpData,
                      long cbData);
    void AsociarExt(const QString& sExt, const QString& sExe, const QString& sCommand,
                    bool bDefault = true, const QString& sProgId = {},
                    const QString& sDescription = {});
    void AsociarIcono(const QString& sExt, const QString& sExe, long Icono);
    long DeleteKeyWin95(qint64 hKey, const QString& szKey);
    void DesasociarExt(const QString& sExt);

    long SetReg(const QString& sKey, const QString& sName, const QVariant& vValue,
                qint64 hKey = raiz::UsuarioActual, long RegDataType = tipo_registro::Texto,
                bool bCreateKey = true);
    long DeleteKey(const QString& sKey, const QString& sValue = {},
                   qint64 hKey = raiz::UsuarioActual);
    long DeleteValue(const QString& sKey, const QString& sValue,
                     qint64 hKey = raiz::UsuarioActual);

    // colKeys becomes: entry 0 empty, then the subkey names.
    bool EnumKeys(QStringList& colKeys, const QString& sKey);
    // colKeys becomes: entry 0 empty, "(Default)" and the default value, then name and data of
    // each value.
    bool EnumValues(QStringList& colKeys, const QString& sKey);
    bool EnumValuesByType(QStringList& colKeys, const QString& sKey, long tDT);

    long RegSaveKey(const QString& sKey, const QString& lpFile);
    long UnRegister(const QString& sClass);

    QString UserName() const { return usuario_; }

private:
    // Where a path lies in the settings tree.
    struct Nodo {
        enum class Nivel { Ninguno, Raiz, Software, Programas, Titulo, Seccion };
        Nivel nivel = Nivel::Ninguno;
        bool existe = false;
        QString titulo;    // as stored when it exists
        QString seccion;
    };

    qint64 ParseRootKey(QString& sKey, qint64 raiz_defecto) const;
    long DeleteKeyTree(qint64 hKey, const QString& subclave);

    Nodo resuelve(qint64 raiz, const QString& ruta) const;
    static QStringList subclaves(const Nodo& n);
    static QList<QPair<QString, QString>> valores(const Nodo& n);
    bool lee_valor(const QString& sKey, const QString& sValue, qint64 hKey, QString& dato) const;
    bool clave_abierta(qint64 hKey, qint64& raiz, QString& ruta) const;
    bool lista_valores(QStringList& colKeys, const QString& sKey, long tipo);   // -1: all

    QHash<qint64, QPair<qint64, QString>> abiertas_;   // handle -> root and path
    qint64 siguiente_ = 1;
    QList<QPair<QString, QString>> carpetas_;           // folder collection, name -> path
    QString usuario_;
};

// Text form of a 32-bit number as the registry members give it: "0x0000000A (10)".
QString texto_numero_registro(qint32 n);

}  // namespace tarnex
