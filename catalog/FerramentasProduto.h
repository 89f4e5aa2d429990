#pragma once
// What the catalogue's bulk tools share (price readjustment, labels, bulk
// fiscal update, stock adjustment): the product picker, the tick column of
// their lists; with them the reference lists in plain combo boxes of the
// shared form helpers.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/db/Query.h"
#include "shell/forms/ApoioFormularios.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace db {
class MemTable;
}
namespace dbui {
class DBGrid;
class DataSource;
}

// The search dialog over the session company's active products ("Código",
// "Produto", "Categoria", "Qtd. Estoque" (in the product's own sector),
// "Unidade", "Preço"; 800 by 500). The chosen barcode, empty when none.
QString EscolherCodigoProduto(QWidget* dono);
// The "Produto" line of the tools: the barcode edit, its search button (which
// takes no focus) and the product's name beside them, in one widget.
QWidget* NovaLinhaProduto(QWidget* pai, QLineEdit*& codigo, QPushButton*& pesquisar, QLabel*& nome);

// ----- lists of stock items (the stock adjustment, the sector transfer)
// Such a list holds one kind of item ("M" products, "C" ingredients) and each
// item once. Refuses an item of another kind than the listed rows', or one
// already listed (after `aoRepetir`, which clears the entry): the message
// (caption "ALERTA"), the focus on `foco` when given, and the quiet
// cancellation. The fields name the rows' kind and item id.
void RecusarTipoOuItemRepetido(db::DataSet& lista, const QString& campoTipo, const QString& campoId,
                               const QString& tipo, int id, const std::function<void()>& aoRepetir, QWidget* foco);

// ----- tick columns
// A boolean field of the grid's data set shown as a tick box: a click on its
// column, or the space bar, ticks or unticks the current row.
void LigarColunaMarcacao(dbui::DBGrid* grade, const QString& campo);
// The list of a tool over a memory table: its data source (no editing by
// typing), the grid with the tick column of `campo` in front and the columns
// "Código" (cod_ref) and "Descrição" (descricao); the caller adds the others.
dbui::DBGrid* NovaListaMarcavel(QWidget* pai, const std::shared_ptr<db::MemTable>& tabela, const QString& campo,
                                dbui::DataSource*& fonte);
// Ticks or unticks every row (the data set is left on its first row).
void MarcarTodos(db::DataSet& ds, const QString& campo, bool marcado);

// ----- reference lists in plain combo boxes: shell/forms/ApoioFormularios.h
