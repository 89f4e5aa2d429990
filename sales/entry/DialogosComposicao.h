#pragma once
// The composition dialogs the sale screens open by class name (their classes
// live in other parts of the program), and how their answers are read.
//
// Each is created through the form factory, given its inputs as Qt
// properties before it is shown (ExibirModal runs its FormShow), and read
// back through properties afterwards. Its result rows are an in-memory data
// set published as a property holding a db::DataSet* (ArgumentoConjunto):
//
//   class               inputs (properties)                           answer (properties)
//   TfrmPacoteNovo      ProdutoSelecionado, bFracionadoMaiorValorMesa  SelecionouFracionados, Quantidade, cdsItens
//   TfrmFracionadoTouch ProdutoSelecionado, bFracionadoMaiorValorMesa  SelecionouFracionados, Quantidade, cdsItens
//   TfrmMontaKIT        PkKit                                          SelecionouFracionados, cdsItens
//   TfrmListaOpcionais  IdProduto                                      DeuEsc, CdsDados, edtQtde (text)
//
// Rows read from cdsItens: id_material, quantidade, valor_unit, descricao,
// observacao, calcula_comissao, id_setor, cod_impressora. The package dialogs take each
// option's stock themselves (movement 'S' of the row's quantity in its
// id_setor, with the technical sheet): the row's quantity is what was taken,
// unless the row carries `qtde_estoque`, the quantity actually taken for it.
// The kit dialog takes none. Rows read from CdsDados: mat_001, mat_003,
// mat_008 and qtde (those above 0); the add-ons' total is CalculaTotalItens's
// sum, computed here from those rows (qtde x mat_008 in cents, prices above 0).
//
// A dialog that is not registered yet answers nothing (false), as a cancelled one.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include "platform/db/DataSet.h"

class QWidget;

// An add-on chosen for the product line (the optional products picker's rows).
struct OpcionalPendente {
  int idProduto = 0;
  QString descricao{};
  double valor = 0;  // unit value
  double qtde = 0;
};

// One part of a package or kit as its composition dialog returned it.
struct PartePendente {
  int idMaterial = 0;
  double quantidade = 0;  // per package
  double valorUnitario = 0;
  QString descricao{};
  QString observacao{};
  bool calculaComissao = false;
  int idSetor = 0;
  double qtdeRetirada = 0;  // what the dialog took out of stock for it (0: nothing)
  int codImpressora = 0;    // its production printer
};

// A data set as the value of a dialog's property, and back (null when none).
inline QVariant ArgumentoConjunto(db::DataSet* conjunto) { return QVariant::fromValue(conjunto); }
db::DataSet* ConjuntoDoFormulario(const QObject& formulario, const char* propriedade);

struct ComposicaoEscolhida {
  double quantidade = 1;  // the package quantity (the composer's multiplier)
  QVector<PartePendente> partes;
};

// The package wizard (pacoteNovo: TfrmPacoteNovo) or the package composer
// (TfrmFracionadoTouch) for the product; true when parts were chosen. A sale
// above 0 is the one the wizard's stock movements name (IdVendaPacote).
bool ComporPacote(QWidget* owner, bool pacoteNovo, int idProduto, bool fracionadoMaiorValor, ComposicaoEscolhida& r,
                  int idVendaPacote = 0);
// The kit composer for the kit; true when parts were chosen (they took no stock).
bool ComporKit(QWidget* owner, int idKit, ComposicaoEscolhida& r);

struct OpcionaisEscolhidos {
  double multiplicador = 1;  // edtQtde (1 when not a number)
  double totalItens = 0;     // CalculaTotalItens
  QVector<OpcionalPendente> opcionais;
};
// The optional products picker for the product; true unless it was cancelled
// (DeuEsc) or is not there.
bool EscolherOpcionais(QWidget* owner, int idProduto, OpcionaisEscolhidos& r);
// CalculaTotalItens of the picker's rows.
double TotalOpcionais(const QVector<OpcionalPendente>& opcionais);
