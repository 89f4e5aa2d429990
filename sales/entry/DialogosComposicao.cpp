/*
 * Opens the package, kit and add-on dialogs by class name and turns their answers into plain
 * structs. Each public function goes through exibir, which sets the inputs and runs the dialog,
 * and then reads the result while the returned pointer still keeps the dialog alive. Package and
 * kit rows share lerPartes, which differs only in whether stock was taken; add-on rows are read in
 * EscolherOpcionais. A false result means that nothing was chosen or the dialog could not be
 * shown.
 */
#include "sales/entry/DialogosComposicao.h"

#include <QDialog>

#include "platform/db/MemTable.h"
#include "platform/text/Format.h"
#include "shell/forms/FormFactory.h"

namespace {

// The dialog of the class, shown with its inputs; null when it is not there.
std::unique_ptr<QDialog> exibir(const QString& classe, QWidget* owner, const QVariantMap& entradas) {
  if (!FormularioRegistrado(classe)) return nullptr;
  auto f = CriarFormulario(classe, owner);
  for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) f->setProperty(it.key().toLatin1().constData(), it.value());
  ExibirModal(*f);
  return f;
}

// A field missing from the data set gives an invalid QVariant, which converts to 0, false or empty
// text, so a dialog may leave out columns it has no use for.
QVariant campo(db::DataSet& ds, const char* nome) {
  db::Field* f = ds.FindField(QString::fromLatin1(nome));
  return f ? f->Value() : QVariant();
}

// The chosen rows of a composer; `retira`: its options took stock.
bool lerPartes(const QDialog& f, bool retira, ComposicaoEscolhida& r) {
  // Until the data set is found and open, r keeps its previous parts; after that they are
  // replaced, even when the result is false for lack of rows.
  if (!f.property("SelecionouFracionados").toBool()) return false;
  db::DataSet* itens = ConjuntoDoFormulario(f, "cdsItens");
  if (!itens || !itens->Active()) return false;
  r.partes.clear();
  for (itens->First(); !itens->Eof(); itens->Next()) {
    PartePendente p{.idMaterial = campo(*itens, "id_material").toInt(),
                    .quantidade = campo(*itens, "quantidade").toDouble(),
                    .valorUnitario = campo(*itens, "valor_unit").toDouble(),
                    .descricao = campo(*itens, "descricao").toString(),
                    .observacao = campo(*itens, "observacao").toString(),
                    .calculaComissao = campo(*itens, "calcula_comissao").toBool(),
                    .idSetor = campo(*itens, "id_setor").toInt(),
                    .codImpressora = campo(*itens, "cod_impressora").toInt()};
    // An explicit `qtde_estoque` wins, even when it is 0; only a missing or null one falls back to
    // the row's quantity. For quantity 0.5, a value of 0.75 gives 0.75 taken and a null gives 0.5.
    // For a kit qtdeRetirada stays 0.
    if (retira) {
      const QVariant tomado = campo(*itens, "qtde_estoque");
      p.qtdeRetirada = tomado.isValid() && !tomado.isNull() ? tomado.toDouble() : p.quantidade;
    }
    r.partes.push_back(p);
  }
  itens->First();
  return !r.partes.isEmpty();
}

}  // namespace

// A QVariant remembers the exact pointer type it was given, so a property published as
// db::MemTable* is tried separately. The data set still belongs to the dialog.
db::DataSet* ConjuntoDoFormulario(const QObject& formulario, const char* propriedade) {
  const QVariant v = formulario.property(propriedade);
  if (v.canConvert<db::DataSet*>()) return v.value<db::DataSet*>();
  if (v.canConvert<db::MemTable*>()) return v.value<db::MemTable*>();
  return nullptr;
}

bool ComporPacote(QWidget* owner, bool pacoteNovo, int idProduto, bool fracionadoMaiorValor, ComposicaoEscolhida& r,
                  int idVendaPacote) {
  QVariantMap entradas{{QStringLiteral("ProdutoSelecionado"), idProduto},
                       {QStringLiteral("bFracionadoMaiorValorMesa"), fracionadoMaiorValor}};
  // The sale's id is passed on only to the wizard, and only when there is a sale.
  if (pacoteNovo && idVendaPacote > 0) entradas.insert(QStringLiteral("IdVendaPacote"), idVendaPacote);
  auto f = exibir(pacoteNovo ? QStringLiteral("TfrmPacoteNovo") : QStringLiteral("TfrmFracionadoTouch"),
                  pacoteNovo ? nullptr : owner, entradas);
  if (!f || !lerPartes(*f, true, r)) return false;
  // The wizard composes one package; the composer says how many.
  r.quantidade = pacoteNovo ? 1 : f->property("Quantidade").toDouble();
  // A missing or unreadable "Quantidade" arrives as 0 and counts as one package.
  if (r.quantidade <= 0) r.quantidade = 1;
  return true;
}

bool ComporKit(QWidget* owner, int idKit, ComposicaoEscolhida& r) {
  auto f = exibir(QStringLiteral("TfrmMontaKIT"), owner, {{QStringLiteral("PkKit"), idKit}});
  if (!f || !lerPartes(*f, false, r)) return false;
  r.quantidade = 1;
  return true;
}

// Each line is rounded to cents before it is added, so the total matches the sum of the rounded
// lines. Three lines of 0.125 x 2.50 (0.3125) give 3 x 0.31 = 0.93, while rounding only the end
// sum of 0.9375 would give 0.94.
double TotalOpcionais(const QVector<OpcionalPendente>& opcionais) {
  double total = 0;
  for (const OpcionalPendente& o : opcionais)
    if (o.qtde > 0 && o.valor > 0) total += txt::ArredondarMoeda(o.qtde * o.valor);
  return total;
}

bool EscolherOpcionais(QWidget* owner, int idProduto, OpcionaisEscolhidos& r) {
  auto f = exibir(QStringLiteral("TfrmListaOpcionais"), owner, {{QStringLiteral("IdProduto"), idProduto}});
  // On cancellation r is left as the caller passed it.
  if (!f || f->property("DeuEsc").toBool()) return false;
  db::DataSet* dados = ConjuntoDoFormulario(*f, "CdsDados");
  r.opcionais.clear();
  // Confirming without any add-on is a valid answer: the list is then empty, the total 0 and the
  // result still true.
  if (dados && dados->Active()) {
    for (dados->First(); !dados->Eof(); dados->Next()) {
      const double qtde = campo(*dados, "qtde").toDouble();
      if (qtde <= 0) continue;
      r.opcionais.push_back({.idProduto = campo(*dados, "mat_001").toInt(),
                             .descricao = campo(*dados, "mat_003").toString(),
                             .valor = campo(*dados, "mat_008").toDouble(),
                             .qtde = qtde});
    }
  }
  bool ok = false;
  // The field is read as text and must be a whole number above 0: " 3 " gives 3, while "2,5", "-2"
  // and an empty field give 1.
  const int multiplicador = f->property("edtQtde").toString().trimmed().toInt(&ok);
  r.multiplicador = ok && multiplicador > 0 ? multiplicador : 1;
  r.totalItens = TotalOpcionais(r.opcionais);
  return true;
}
