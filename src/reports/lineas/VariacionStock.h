#pragma once

// Each article's stock, initial stock, and the quantities sold (sales invoices and delivery
// notes) and bought (purchase invoices and delivery notes), optionally within a range of
// document dates. Four grouped sums, each rounded as a quantity is shown.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::informes {

struct CriteriosVariacion {
    std::optional<std::pair<QString, QString>> articulos;  // references, compared as text
    std::optional<std::pair<QDate, QDate>> fechas;
};

// The rows as the list shows them: reference, description, stock, initial stock, sold, bought.
std::vector<QStringList> variacion_stock(BaseDatos& bd, const CriteriosVariacion& c,
                                         const std::function<void(int)>& progreso = {});

}  // namespace tarnex::informes
