// The document frame through a window of its own: a purchase order of a header only, its kind
// read from the catalogue, driven through save, cancel, add, delete, the moves and the save
// question. What the sales windows add on top is theirs to test.

#include "../EmpresaDocumentos.h"

#include "BaseDatosPrueba.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "documents/ventana/VentanaDocumento.h"

#include <QFile>
#include <QFormLayout>
#include <QLineEdit>

namespace tarnex::pruebas {
namespace {

// All a new kind's window writes: its fields, how they are read and written, and its words and
// rights, which come from the kind's row of the catalogue.
class VentanaPedido : public VentanaDocumento {
public:
    // The hooks answer from clase_, so it is bound before the body runs. The loading is done here
    // and not in the base constructor because the overrides can be reached only once this class is
    // under construction.
    explicit VentanaPedido(const ClaseDocumento& clase) : clase_(clase) {
        NombreDocumento = clase_.nombre;
        setWindowTitle(clase_.nombre);
        permisos_ = {clase_.derecho_anadir, clase_.derecho_guardar, clase_.derecho_eliminar};
        auto* capa = new QFormLayout(pagina_ficha());
        // Each entry pairs the address of a member pointer with its label, so the loop fills the
        // members themselves. Only the first entry spells out its type; the other two take it from
        // there.
        for (auto [e, texto] :
             {std::pair{&numero, "Número:"}, {&fecha, "Fecha:"}, {&notas, "Observaciones:"}}) {
            *e = new QLineEdit(pagina_ficha());
            capa->addRow(QString::fromUtf8(texto), *e);
        }
        // textEdited fires for typing but not for setText, so mostrar can fill the fields without
        // marking the order as changed. The number has no connection, so typing in it marks
        // nothing.
        for (QLineEdit* e : {fecha, notas})
            connect(e, &QLineEdit::textEdited, this, [this] { marca_modificado(); });
        construye_ribbon(botones_estandar({}));
        // Comes last because mostrar writes into the three fields, which are null until the loop
        // above has created them.
        if (carga_inicial(tabla_cabecera())) mostrar();
    }

    QLineEdit *numero = nullptr, *fecha = nullptr, *notas = nullptr;
    // Makes escribe throw before it reaches the database, so a test can have a save fail with the
    // stored row untouched.
    bool falla_escritura = false;

protected:
    QString tabla_cabecera() const override { return clase_.tabla_cabecera(); }
    QString sustantivo() const override { return clase_.palabras.singular; }
    QString pregunta_modificaciones() const override { return clase_.mensaje_modificado(); }
    QString codigo_en_pantalla() const override { return numero->text(); }
    qint32 numero_en_pantalla() const override { return a_largo(numero->text()); }
    // Returning true stops the save: guardar writes nothing and a new order stays in creation.
    // Only the date is required; the text must read as a valid date, so an empty field counts as
    // missing too.
    bool faltan_obligatorios(bool) override {
        if (a_fecha(fecha->text()).isValid()) return false;
        MsgBox(QStringLiteral("Falta la fecha."), Botones::Aceptar, Icono::Exclamacion,
               windowTitle());
        return true;
    }
    // Both statements take their parameters in the same order, date, notes, number, so one list of
    // values serves for either. That is why the INSERT names Numero last; a column added to one
    // statement has to go in the same place in the other.
    Escritura escribe(bool nuevo, qint32 n, bool) override {
        if (falla_escritura) throw ErrorTarnex(3051, QStringLiteral("No se puede escribir"));
        const QString sql =
            nuevo ? QStringLiteral(
                        "INSERT INTO [%1] ([Fecha], [Observaciones], [Numero]) VALUES (?, ?, ?)")
                  : QStringLiteral(
                        "UPDATE [%1] SET [Fecha] = ?, [Observaciones] = ? WHERE [Numero] = ?");
        // The table name is put into the text because a name cannot be a bound parameter; the
        // values are bound, so quotes in the notes need no escaping.
        base_datos_empresa().Execute(sql.arg(tabla_cabecera()),
                                     {a_fecha(fecha->text()), notas->text(), n});
        return Escritura::Hecha;
    }
    // For order 1 the log line ends in "Pedido a Proveedores N. 1", preceded by the action the
    // frame passes in, such as CREACION.
    void registra(const QString& accion, qint32 n) override {
        escribe_log(accion, sustantivo(), QStringLiteral("N. ") + QString::number(n));
    }
    // One above the highest stored number, so gaps left by deleted orders are not filled. On an
    // empty table MAX gives null, which toInt reads as 0, and the proposal is 1.
    void propone_numero() override {
        const QString sql = QStringLiteral("SELECT MAX([Numero]) FROM [%1]").arg(tabla_cabecera());
        numero->setText(QString::number(base_datos_empresa().valor_consulta(sql).toInt() + 1));
    }
    // The order matters: limpia_todo empties the number field as well, so clearing second would
    // wipe the proposal.
    void prepara_alta() override {
        limpia_todo();
        propone_numero();
    }
    QString pregunta_eliminar() const override {
        return QStringLiteral("¿Eliminar el ") + sustantivo() + QLatin1Char(' ') + numero->text() +
               QLatin1Char('?');
    }
    // True only when a row was really deleted; a number that is no longer stored gives 0 rows and
    // false.
    bool escribe_baja(qint32 n) override {
        return base_datos_empresa().Execute(
                   QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_cabecera()),
                   {n}) > 0;
    }
    void escribe_duplicado() override {}
    // Shows the cursor's current order, or the empty state when there is none; the early return
    // also guards the dereference of actual() below.
    void mostrar() override {
        if (!HayRegistros || !cursor().actual()) return muestra_vacia();
        const qint32 n = *cursor().actual();
        habilita_todo(true);
        numero->setText(QString::number(n));
        // The date is shown as text and escribe reads it back with a_fecha, so the format written
        // here must be one that a_fecha understands, or an unchanged order could not be saved.
        fecha->setText(formatea(valor(QStringLiteral("Fecha"), n)));
        notas->setText(valor(QStringLiteral("Observaciones"), n).toString());
        fin_mostrar();
    }
    void bloquea_numero(bool b) override { numero->setReadOnly(b); }
    void limpia_todo() override {
        for (QLineEdit* e : {numero, fecha, notas}) e->clear();
    }
    void habilita_todo(bool activo) override {
        for (QLineEdit* e : {numero, fecha, notas}) e->setEnabled(activo);
    }

private:
    // Reads one column of one order. The column name goes into the SQL text as it is, so callers
    // pass fixed names and not user input.
    QVariant valor(const QString& columna, qint32 n) const {
        return base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE [Numero] = ?")
                .arg(columna, tabla_cabecera()),
            {n});
    }

    // Held by reference: the kind must outlive the window.
    const ClaseDocumento& clase_;
};

// Gives each test a company database, two users with different rights and at most one window.
// Orders can be stored directly, behind the window's back, to play the part of another
// workstation.
class MarcoDocumento : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C81", "C82", "C83", "C84"});
        // luis lacks C82 and C84, so the rights test sees him refused adding and deleting while
        // his change is saved.
        inserta_usuario(*u, "luis", {"C81", "C83"});
        estado().UsuarioActual = "ana";
    }
    void TearDown() override {
        // The window goes before the base class takes down what it set up; left to the member's
        // destructor, it would outlive that teardown.
        w.reset();
        PruebaDocumentos::TearDown();
    }

    // The constructor loads the orders, so rows the window should open on must be stored before
    // this call.
    VentanaPedido& abre() {
        w = std::make_unique<VentanaPedido>(clase);
        return *w;
    }
    // The number doubles as the day in February 2026, so n must lie between 1 and 28 to give a
    // valid date.
    void pedido(qint32 n, const QString& notas) {
        fila(clase.tabla_cabecera(),
             {{"Numero", n}, {"Fecha", QDate(2026, 2, n)}, {"Observaciones", notas}});
    }
    QString notas_guardadas(qint32 n) {
        return bd()
            .valor_consulta(
                "SELECT [Observaciones] FROM [" + clase.tabla_cabecera() + "] WHERE [Numero] = ?",
                {n})
            .toString();
    }
    int pedidos() {
        return bd().valor_consulta("SELECT count(*) FROM [" + clase.tabla_cabecera() + "]").toInt();
    }
    // Stands in for the keyboard: setText alone does not emit textEdited, and without that signal
    // the order would not be marked as changed.
    void teclea(QLineEdit* e, const QString& texto) {
        e->setText(texto);
        emit e->textEdited(texto);
    }
    // Empty when the log cannot be opened or has no lines. Skipping empty parts drops the piece
    // after the final line break, which would otherwise be taken as the last line.
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }

    // A kind that has no window of its own yet.
    const ClaseDocumento& clase = *clase_documento(documentos::PedidosProveedores);
    std::unique_ptr<VentanaPedido> w;
};

TEST_F(MarcoDocumento, AddSaveCancelAndDeleteThroughTheHooks) {
    abre();
    EXPECT_FALSE(w->hay_registros());
    EXPECT_FALSE(w->fecha->isEnabled());

    // A new order: the required field is asked for, then the row and the log line are written.
    w->anadir();
    ASSERT_TRUE(w->creando());
    EXPECT_EQ(w->numero->text(), "1");
    teclea(w->notas, "primero");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Falta la fecha.");
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(pedidos(), 0);
    teclea(w->fecha, "03-02-2026");
    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(notas_guardadas(1), "primero");
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Pedido a Proveedores N. 1"));

    // A number stored meanwhile: told, the next free one proposed, nothing overwritten.
    w->anadir();
    // Stored after anadir has already proposed 2, so the save below meets a number that was free
    // when the order was begun.
    pedido(2, "de otro puesto");
    teclea(w->fecha, "04-02-2026");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.\nOtro usuario ha guardado un documento con este número mientras se creaba este.\nEl siguiente número libre está ahora en el campo: pulse Guardar de nuevo.");
    EXPECT_EQ(w->numero->text(), "3");
    EXPECT_EQ(notas_guardadas(2), "de otro puesto");

    // Cancel drops a new order and goes back to the one shown before it; on a changed one it
    // shows the stored values again.
    w->cancelar();
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(w->numero->text(), "1");
    teclea(w->notas, "cambiado");
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(w->numero->isReadOnly());
    w->cancelar();
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(w->notas->text(), "primero");

    // A change is saved as a change.
    teclea(w->notas, "cambiado");
    w->guardar();
    EXPECT_EQ(notas_guardadas(1), "cambiado");
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Pedido a Proveedores N. 1"));

    // Delete asks first; No keeps the order, Yes deletes and shows the next one left.
    msg.limpia();
    // Answers are queued before the command that asks, since the question is answered inside the
    // call.
    msg.responde(Respuesta::No);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "¿Eliminar el Pedido a Proveedores 1?");
    EXPECT_EQ(pedidos(), 2);
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(pedidos(), 1);
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Pedido a Proveedores N. 1"));
    EXPECT_EQ(w->numero->text(), "2");
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_FALSE(w->hay_registros());
    EXPECT_EQ(w->numero->text(), "");
}

TEST_F(MarcoDocumento, CommandsCheckTheKindsRights) {
    pedido(1, "uno");
    estado().UsuarioActual = "luis";
    abre();
    msg.limpia();
    w->anadir();
    EXPECT_FALSE(w->creando());
    w->eliminar();
    EXPECT_EQ(pedidos(), 1);
    const QString sin_permiso = "El usuario actual luis no tiene acceso a esta opción.";
    // Exactly two messages: the right is checked before the delete question, which is never shown
    // to luis.
    EXPECT_EQ(msg.textos_mostrados(), QStringList({sin_permiso, sin_permiso}));
    // The change right he has.
    teclea(w->notas, "suyo");
    w->guardar();
    EXPECT_EQ(notas_guardadas(1), "suyo");
}

TEST_F(MarcoDocumento, MovesAskTheSaveQuestionFirst) {
    for (qint32 n = 1; n <= 3; ++n) pedido(n, QString("pedido %1").arg(n));
    abre();
    EXPECT_EQ(w->numero->text(), "3");
    w->primero();
    EXPECT_EQ(w->numero->text(), "1");
    w->siguiente();
    EXPECT_EQ(w->numero->text(), "2");
    w->ultimo();
    EXPECT_EQ(w->numero->text(), "3");
    // Already on the last order, so the move stays on 3 instead of wrapping round.
    w->siguiente();
    EXPECT_EQ(w->numero->text(), "3");
    w->anterior();
    EXPECT_EQ(w->numero->text(), "2");

    const std::pair<const char*, void (VentanaDocumento::*)()> movimientos[] = {
        {"primero", &VentanaDocumento::primero},
        {"anterior", &VentanaDocumento::anterior},
        {"siguiente", &VentanaDocumento::siguiente},
        {"ultimo", &VentanaDocumento::ultimo},
        {"actualizar", &VentanaDocumento::actualizar}};
    for (const auto& [nombre, mueve] : movimientos) {
        SCOPED_TRACE(nombre);
        // Each round starts from order 2, with neighbours on both sides: a move that ignored
        // Cancel would land on 1 or 3 and show in the number. The previous round must end
        // unchanged, or this call would itself ask the save question.
        w->primero();
        w->siguiente();
        teclea(w->notas, "a medias");
        msg.limpia();

        // Cancel keeps the edits and the changed mark.
        msg.responde(Respuesta::Cancelar);
        (w.get()->*mueve)();
        EXPECT_EQ(msg.ultimo().texto,
                  "El Pedido a Proveedores actual ha sufrido modificaciones. ¿Desea guardar los "
                  "cambios?");
        EXPECT_EQ(w->numero->text(), "2");
        EXPECT_EQ(w->notas->text(), "a medias");
        EXPECT_TRUE(w->modificado());

        // A Yes whose save fails answers Cancel: nothing written, nothing lost.
        w->falla_escritura = true;
        // Two answers for one move: Yes to the save question, then Aceptar to the message about
        // the failed write.
        msg.responde(Respuesta::Si);
        msg.responde(Respuesta::Aceptar);
        (w.get()->*mueve)();
        w->falla_escritura = false;
        EXPECT_EQ(w->numero->text(), "2");
        EXPECT_EQ(w->notas->text(), "a medias");
        EXPECT_TRUE(w->modificado());
        EXPECT_EQ(notas_guardadas(2), "pedido 2");

        // No drops them; the move goes on.
        msg.responde(Respuesta::No);
        (w.get()->*mueve)();
        EXPECT_FALSE(w->modificado());
        EXPECT_EQ(notas_guardadas(2), "pedido 2");
        // Only the difference is checked, because the order shown now depends on the move: primero
        // lands on "pedido 1", ultimo on "pedido 3".
        EXPECT_NE(w->notas->text(), "a medias");
        // Nothing left in the queue proves that each question and the error message were really
        // shown.
        EXPECT_EQ(msg.respuestas_pendientes(), 0u);
    }

    // Yes saves, then moves.
    w->primero();
    w->siguiente();
    teclea(w->notas, "guardado al pasar");
    msg.responde(Respuesta::Si);
    w->siguiente();
    EXPECT_EQ(notas_guardadas(2), "guardado al pasar");
    EXPECT_EQ(w->numero->text(), "3");
    EXPECT_FALSE(w->modificado());

    // A new order asks too, and Cancel keeps it being made.
    w->anadir();
    teclea(w->fecha, "05-02-2026");
    msg.responde(Respuesta::Cancelar);
    w->primero();
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(w->fecha->text(), "05-02-2026");
}

}  // namespace
}  // namespace tarnex::pruebas
