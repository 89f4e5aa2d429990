/*
 * Builds the shared part of an invoice header editor and drives it from opening to saving. The
 * constructor creates the header query and its three list queries, and the layout methods then
 * create the controls bound to them. abrirNota comes after these, because opening the header fires
 * handlers that touch the buttons. From then on the state of qrNota governs the form: it decides
 * which buttons are enabled, whether totals may be written and whether a line dialog may open.
 * Lines hang on the key of a stored header, so salvarAntesDeFilho has a new header posted before
 * its first line is added.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaBase.h"

#include <QVBoxLayout>
#include <vector>

#include "fiscal/emission/TotaisNota.h"
#include "fiscal/emission/forms/ApoioNotaFiscal.h"
#include "platform/app/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/BotaoBusca.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The header's computed values and their labels.
const std::pair<const char*, const char*> kValores[] = {
    {"valor_base_icms", "Base ICMS"},     {"valor_icms", "Valor ICMS"},   {"valor_base_icms_sub", "Base ICMS ST"},
    {"valor_icms_sub", "Valor ICMS ST"},  {"valor_produtos", "Valor Produtos"}, {"valor_ipi", "Valor IPI"},
    {"valor_pis", "Valor PIS"},           {"valor_cofins", "Valor COFINS"}, {"valor_despesas", "Despesas"},
    {"valor_desconto", "Desconto"},       {"valor_icms_retido", "ICMS Retido"}, {"valor_total", "Valor Total"}};

// Plate states in upper case, the form ufPlacaValida compares against; EX stands beside the 27
// federative units.
const QStringList kUfPlaca = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                              "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};

// The page is a child of the tab widget, and the order of the calls gives the tab indexes: the
// first page added has index 0.
QWidget* novaAba(QTabWidget* abas, const QString& titulo) {
  auto* w = new QWidget(abas);
  abas->addTab(w, titulo);
  return w;
}

// A list of a tab: its grid and the "Adicionar", "Alterar" and "Remover" buttons below it.
QVBoxLayout* lista(QWidget* aba, dbui::DataSource* fonte, dbui::DBGrid*& grade, TBotaoPainel*& a, TBotaoPainel*& b,
                   TBotaoPainel*& r) {
  // The layout is returned so that a caller can put something above the grid, as the billing tab
  // does with its payment fields.
  auto* v = new QVBoxLayout(aba);
  // The grid and the buttons go into the caller's pointers by reference; the form's members are
  // null until this has run.
  grade = new dbui::DBGrid(aba);
  grade->setDataSource(fonte);
  v->addWidget(grade, 1);
  auto* h = new QHBoxLayout();
  a = new TBotaoPainel(QStringLiteral("Adicionar"), aba);
  b = new TBotaoPainel(QStringLiteral("Alterar"), aba);
  r = new TBotaoPainel(QStringLiteral("Remover"), aba);
  h->addStretch(1);
  h->addWidget(a);
  h->addWidget(b);
  h->addWidget(r);
  v->addLayout(h);
  return v;
}

// The captions of a list's columns, set as it opens.
void rotular(db::Query& q, std::initializer_list<std::pair<const char*, const char*>> r) {
  // The pairs are copied into a vector because the array behind an initializer_list ends with the
  // call, while this handler runs at each later opening. The vector still holds bare const char
  // pointers, so callers must pass string literals or text that lives as long as the query.
  q.AfterOpen = [r = std::vector<std::pair<const char*, const char*>>(r)](db::DataSet& aberta) {
    // Captions are set on the fields of the opened set; a name the select does not return is
    // skipped without an error.
    for (const auto& [nome, rotulo] : r)
      if (db::Field* f = aberta.FindField(QLatin1String(nome))) f->DisplayLabel = QString::fromUtf8(rotulo);
  };
}

}  // namespace

// The table name yields the key and the SQL: nota "nota_saida" gives chave_ "id_nota_saida" and
// the instalment table "nota_saida_duplicata". The names go into the SQL text as they are, so they
// must be plain identifiers from the editor's code, not user input.
TfrmDetalheNotaBase::TfrmDetalheNotaBase(QWidget* owner, const QString& nota, const QString& prefixo, int id_usuario)
    : TfrmModelo(owner), id_usuario_nota(id_usuario), nota_(nota), chave_(QStringLiteral("id_") + nota), prefixo_(prefixo) {
  resize(1300, 720);
  db::Connection* c = &frmmenu().Conexao();
  qrNota = std::make_shared<db::Query>(c);
  qrItens = std::make_shared<db::Query>(c);
  qrDocReferenciado = std::make_shared<db::Query>(c);
  qrDuplicata = std::make_shared<db::Query>(c);
  // The company belongs to the condition next to the key, here as in the other statements on these
  // tables. For nota_saida this reads "delete from nota_saida where id_nota_saida =
  // :OLD_id_nota_saida and id_empresa = :OLD_id_empresa".
  qrNota->DeleteSQL = QStringLiteral("delete from %1 where %2 = :OLD_%2 and id_empresa = :OLD_id_empresa").arg(nota_, chave_);
  // Of the four queries this one gets its select here. An editor has to set the other three, with
  // parameters named like chave_ and id_empresa, because abrirNota and abrirFilhos fill them by
  // those names.
  qrDuplicata->SQL.setText(QStringLiteral("select item, numero_duplicata, valor, data_vencimento from %1_duplicata"
                                          " where %2 = :%2 and id_empresa = :id_empresa order by item")
                               .arg(nota_, chave_));

  dsNota = new dbui::DataSource(qrNota, this);
  dsNota->setAutoEdit(false);
  dsItens = new dbui::DataSource(qrItens, this);
  dsDocReferenciado = new dbui::DataSource(qrDocReferenciado, this);
  dsDuplicata = new dbui::DataSource(qrDuplicata, this);
  // validaEstado uses the buttons without a null test, so the header must not change state before
  // montarAbas and ligarBotoes have created them.
  dsNota->OnStateChange = [this](dbui::DataSource&) { validaEstado(); };

  raiz_ = new QVBoxLayout(PnlDados);
  raiz_->setContentsMargins(8, 6, 8, 6);
  cab = new QGridLayout();
  raiz_->addLayout(cab);

  qrNota->OnNewRecord = [this](db::DataSet&) { qrNotaNewRecord(); };
  // The handlers are attached at each opening, to the fields of the set that was just opened.
  qrNota->AfterOpen = [this](db::DataSet& q) {
    // q is captured by reference, which is fine because this helper is called just inside
    // AfterOpen; the handler that stays on the field holds its own copy of h.
    auto on = [&q](const char* nome, std::function<void()> h) {
      q.FieldByName(QLatin1String(nome)).OnChange = [h](db::Field&) { h(); };
    };
    on("id_transportador", [this] { notafiscal::PreencherTransportador(*qrNota); });
    on("cfop", [this] { cfopChange(); });
    on("valor_frete", [this] { AtualizaTotalNota(); });
    on("valor_seguro", [this] { AtualizaTotalNota(); });
    q.FieldByName(QStringLiteral("transp_peso_liquido")).DisplayFormat = QStringLiteral("0.000");
    q.FieldByName(QStringLiteral("transp_peso_bruto")).DisplayFormat = QStringLiteral("0.000");
    // Runs last, so a handler or format the editor sets on one of the fields above replaces the
    // shared one.
    notaAberta(q);
  };
  rotular(*qrDocReferenciado, {{"item", "Item"}, {"tipo_doc", "Tipo"}, {"chave_nfe", "Chave SAT / NFe / NFCe"},
                               {"numero_ecf", "Número do ECF"}, {"numero_cupom_ecf", "Número do Cupom (COO)"}});
  rotular(*qrDuplicata, {{"item", "Item"}, {"numero_duplicata", "Número Duplicata"}, {"valor", "Valor"},
                         {"data_vencimento", "Vencimento"}});
}

TfrmDetalheNotaBase::~TfrmDetalheNotaBase() = default;

// Returns the same control, so a call can wrap campo directly. Without focus the control is also
// passed over when Enter moves on through focusNextChild.
dbui::DBEdit* TfrmDetalheNotaBase::leitura(dbui::DBEdit* e) {
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// These names must be real columns of the header table, since definirGravacao turns each into a
// parameter. Fields that are just displayed, such as cfop_descricao and nome_transportador, stay
// out, and so does the key, which the insert returns.
QStringList TfrmDetalheNotaBase::colunasNota(const QString& parte, const QStringList& proprias) {
  return QStringList{QStringLiteral("id_empresa"), parte} +
         QStringList{"id_usuario", "id_situacao", "numero", "serie", "data_emissao", "cfop", "valor_icms", "valor_base_icms",
                     "valor_icms_sub", "valor_base_icms_sub", "valor_ipi", "valor_despesas", "valor_desconto",
                     "valor_produtos", "valor_pis", "valor_cofins", "valor_icms_retido", "valor_frete", "valor_seguro",
                     "valor_total", "info_complementar", "numero_fatura", "tipo_pagamento", "id_transportador",
                     "transp_modalidade", "transp_numero_volumes", "transp_quantidade_volumes", "transp_especie",
                     "transp_marca", "transp_peso_liquido", "transp_peso_bruto", "transp_placa_numero",
                     "transp_placa_uf", "transp_rntc"} +
         proprias;
}

// Both statements come from one list, so columns and parameters cannot drift apart. With the
// columns id_empresa, numero and serie, and serie in foraDoUpdate, the insert names all three with
// :id_empresa, :numero and :serie, while the update sets just "numero = :numero".
void TfrmDetalheNotaBase::definirGravacao(const QStringList& colunas, const QStringList& foraDoUpdate) {
  QStringList vals, sets;
  for (const QString& col : colunas) {
    vals << QLatin1Char(':') + col;
    // At least one column has to pass this test, otherwise the update would have an empty set
    // list.
    if (col != QLatin1String("id_empresa") && !foraDoUpdate.contains(col)) sets << col + QStringLiteral(" = :") + col;
  }
  qrNota->InsertSQL = QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                          .arg(nota_, colunas.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")), chave_);
  qrNota->ModifySQL = QStringLiteral("update %1 set %2 where %3 = :OLD_%3 and id_empresa = :OLD_id_empresa")
                          .arg(nota_, sets.join(QStringLiteral(", ")), chave_);
}

// The comparison uses a trimmed upper-case copy and leaves the field as typed: " sp " and "ex"
// pass, "XX" does not.
bool TfrmDetalheNotaBase::ufPlacaValida() const {
  const QString uf = qrNota->FieldByName(QStringLiteral("transp_placa_uf")).AsString().trimmed().toUpper();
  return uf.isEmpty() || kUfPlaca.contains(uf);
}

// Value number k, counted from 0, lands in row linha + k / 7 and column k % 7: with linha 2, the
// ninth value (k = 8) goes to row 3, column 1. Freight and insurance take columns 5 and 6 of row
// linha + 1, so up to 12 names fit, which is also the size of kValores.
void TfrmDetalheNotaBase::colocarValores(const QStringList& campos, int linha) {
  int k = 0;
  for (const QString& nome : campos) {
    for (const auto& [c, rotulo] : kValores)
      if (nome == QLatin1String(c)) leitura(campo<dbui::DBEdit>(cab, QString::fromUtf8(rotulo), nome, linha + k / 7, k % 7));
    // Counts names without an entry in kValores too; such a name leaves its cell empty and the
    // following ones keep their places.
    ++k;
  }
  edValorFrete = campo<dbui::DBEdit>(cab, QStringLiteral("Valor Frete"), QStringLiteral("valor_frete"), linha + 1, 5);
  edValorSeguro = campo<dbui::DBEdit>(cab, QStringLiteral("Valor Seguro"), QStringLiteral("valor_seguro"), linha + 1, 6);
}

// The items page must stay the first one, because abrirNota and FormShow select index 0. The
// pointers filled here are what ligarBotoes connects and validaEstado enables.
void TfrmDetalheNotaBase::montarAbas() {
  pcDetalhe = new QTabWidget(PnlDados);
  raiz_->addWidget(pcDetalhe, 1);
  tsItens = novaAba(pcDetalhe, QStringLiteral("Itens"));
  lista(tsItens, dsItens, grdItens, btAdicionarItem, btAlterarItem, btRemoverItem);
  tsDocReferenciados = novaAba(pcDetalhe, QStringLiteral("Doc. Referenciados"));
  lista(tsDocReferenciados, dsDocReferenciado, grdDocReferenciado, btAdicionarDoc, btAlterarDoc, btRemoverDoc);
  tsFaturamento = novaAba(pcDetalhe, QStringLiteral("Faturamento"));
  {
    auto* v = lista(tsFaturamento, dsDuplicata, grdDuplicata, btAdicionarDuplicata, btAlterarDuplicata, btRemoverDuplicata);
    auto* g = new QGridLayout();
    // Index 0 places the payment fields above the grid and buttons that lista has already added.
    v->insertLayout(0, g);
    cbTipoPagamento = campo<dbui::DBComboBox>(g, QStringLiteral("Tipo de Pagamento"), QStringLiteral("tipo_pagamento"), 0, 0);
    // Labels and stored values pair up by position: 0 is "A Vista", the default of a new header,
    // and 1 is "A prazo".
    cbTipoPagamento->setItems({QStringLiteral("A Vista"), QStringLiteral("A prazo")}, {0, 1});
    edNumeroFatura = campo<dbui::DBEdit>(g, QStringLiteral("Numero da Fatura"), QStringLiteral("numero_fatura"), 0, 1);
  }
  tsInfoComplementar = novaAba(pcDetalhe, QStringLiteral("Informações Complementares"));
  {
    auto* v = new QVBoxLayout(tsInfoComplementar);
    mmInfoComplementar = new dbui::DBMemo(tsInfoComplementar);
    mmInfoComplementar->setDataField(QStringLiteral("info_complementar"));
    mmInfoComplementar->setDataSource(dsNota);
    v->addWidget(mmInfoComplementar);
  }
  tsTransportador = novaAba(pcDetalhe, QStringLiteral("Transportador / Volumes"));
  auto* g = new QGridLayout(tsTransportador);
  edTransportador = campo<dbui::DBEdit>(g, QStringLiteral("Transportador"), QStringLiteral("id_transportador"), 0, 0);
  edNomeTransportador = leitura(campo<dbui::DBEdit>(g, QString(), QStringLiteral("nome_transportador"), 0, 1, 2));
  edCnpjTransportador = leitura(campo<dbui::DBEdit>(g, QStringLiteral("CNPJ:"), QStringLiteral("cnpj_transportador"), 0, 3));
  edIeTransportador = leitura(campo<dbui::DBEdit>(g, QStringLiteral("IE:"), QStringLiteral("ie_transportador"), 0, 4));
  cbModalidadeFrete =
      campo<dbui::DBComboBox>(g, QStringLiteral("Modalidade do frete"), QStringLiteral("transp_modalidade"), 1, 0, 2);
  // The stored value is not the position in the list: the fourth entry, "Sem frete", is stored as
  // 9. Keep both lists the same length and in the same order.
  cbModalidadeFrete->setItems({QStringLiteral("Por conta do emitente"), QStringLiteral("Por conta do destinatário/remetente"),
                               QStringLiteral("Por conta de terceiros"), QStringLiteral("Sem frete")},
                              {0, 1, 2, 9});
  edPesoLiquido = campo<dbui::DBEdit>(g, QStringLiteral("Peso líquido"), QStringLiteral("transp_peso_liquido"), 1, 2);
  edPesoBruto = campo<dbui::DBEdit>(g, QStringLiteral("Peso bruto"), QStringLiteral("transp_peso_bruto"), 1, 3);
  // A second control on the field edValorFrete also shows; a freight typed here reaches the same
  // change handler and so updates the totals.
  campo<dbui::DBEdit>(g, QStringLiteral("Valor Frete"), QStringLiteral("valor_frete"), 1, 4);
  campo<dbui::DBEdit>(g, QStringLiteral("Quantidade de volumes"), QStringLiteral("transp_quantidade_volumes"), 2, 0);
  campo<dbui::DBEdit>(g, QStringLiteral("Numeração dos volumes"), QStringLiteral("transp_numero_volumes"), 2, 1);
  campo<dbui::DBEdit>(g, QStringLiteral("Espécie"), QStringLiteral("transp_especie"), 2, 2);
  campo<dbui::DBEdit>(g, QStringLiteral("Marca"), QStringLiteral("transp_marca"), 2, 3);
  edPlacaNumero = campo<dbui::DBEdit>(g, QStringLiteral("Placa"), QStringLiteral("transp_placa_numero"), 3, 0);
  edPlacaUF = campo<dbui::DBEdit>(g, QStringLiteral("UF"), QStringLiteral("transp_placa_uf"), 3, 1);
  campo<dbui::DBEdit>(g, QStringLiteral("RNTC (ANTT)"), QStringLiteral("transp_rntc"), 3, 2);
  // Row 4 is empty and takes the spare height, which keeps the fields together at the top.
  g->setRowStretch(4, 1);
}

// Needs edTransportador and the list buttons from montarAbas, and edCFOP, which the editor itself
// creates among its header fields.
void TfrmDetalheNotaBase::ligarBotoes(const QString& salvar) {
  btBuscaTransportador = AdicionarBotaoBusca(edTransportador, [this] { acBuscaTransportadorExecute(); });
  btBuscaCFOP = AdicionarBotaoBusca(edCFOP, [this] { acBuscaCFOPExecute(); });
  btSalvar = adicionarBotao(salvar, [this] { btSalvarClick(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });
  // The button is also the context object of the connection, so the connection ends with it. Each
  // click passes through executar instead of calling the handler directly.
  auto ligar = [](QPushButton* b, std::function<void()> h) { QObject::connect(b, &QPushButton::clicked, b, [h] { executar(h); }); };
  ligar(btAdicionarItem, [this] { btAdicionarItemClick(); });
  ligar(btAlterarItem, [this] { btAlterarItemClick(); });
  ligar(btRemoverItem, [this] { btRemoverItemClick(); });
  ligar(btAdicionarDoc, [this] { btAdicionarDocClick(); });
  ligar(btAlterarDoc, [this] { btAlterarDocClick(); });
  ligar(btRemoverDoc, [this] { btRemoverDocClick(); });
  ligar(btAdicionarDuplicata, [this] { btAdicionarDuplicataClick(); });
  ligar(btAlterarDuplicata, [this] { btAlterarDuplicataClick(); });
  ligar(btRemoverDuplicata, [this] { btRemoverDuplicataClick(); });
}

// Takes the AfterOpen slot of qrItens, so it has to come before the list is opened and would
// replace another handler set there.
void TfrmDetalheNotaBase::rotularItens(std::initializer_list<std::pair<const char*, const char*>> rotulos) {
  rotular(*qrItens, rotulos);
}

// The header is opened in both cases, since Append needs an open set with its fields and handlers
// in place. A stored invoice that is not found stays an empty set, and editar is not asked about
// it.
void TfrmDetalheNotaBase::abrirNota(int id, const std::function<bool(db::DataSet&)>& editar) {
  qrNota->ParamByName(chave_).setAsInteger(id);
  qrNota->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrNota->Open();
  if (id == 0)
    qrNota->Append();
  else if (!qrNota->IsEmpty() && editar(*qrNota))
    qrNota->Edit();
  // The lists follow the header because their key parameter is read from its current row.
  abrirFilhos();
  pcDetalhe->setCurrentIndex(0);
  // Sets the buttons also when neither Append nor Edit ran, as for an invoice that may just be
  // looked at.
  validaEstado();
}

bool TfrmDetalheNotaBase::emEdicao() const {
  const auto s = qrNota->State();
  return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Gives 0 while the header is closed, the number abrirNota takes for a new invoice.
int TfrmDetalheNotaBase::idNota() const { return qrNota->Active() ? qrNota->FieldByName(chave_).AsInteger() : 0; }

// "Cancelar" is not in the list below, so it stays available in any state. estadoMudou runs last
// and can override what was set here.
void TfrmDetalheNotaBase::validaEstado() {
  const bool editando = emEdicao();
  for (QWidget* w : std::initializer_list<QWidget*>{btSalvar, btBuscaTransportador, btBuscaCFOP, btAdicionarDoc,
                                                    btAlterarDoc, btRemoverDoc, btAdicionarDuplicata, btAlterarDuplicata,
                                                    btRemoverDuplicata})
    w->setEnabled(editando);
  // Item buttons need the editor's consent as well: an editor can lock the items while documents
  // and instalments remain editable.
  const bool itens = editando && itensEditaveis();
  for (QWidget* w : std::initializer_list<QWidget*>{btAdicionarItem, btAlterarItem, btRemoverItem}) w->setEnabled(itens);
  estadoMudou(editando);
}

// Each list is closed before its parameters change and then opened again, so it shows the lines of
// the header's current key.
void TfrmDetalheNotaBase::abrirFilhos() {
  for (auto* q : {qrItens.get(), qrDocReferenciado.get(), qrDuplicata.get()}) {
    q->Close();
    q->ParamByName(chave_).setAsInteger(idNota());
    q->ParamByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
    q->Open();
  }
}

void TfrmDetalheNotaBase::qrNotaNewRecord() {
  auto& q = *qrNota;
  q.FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  q.FieldByName(QStringLiteral("id_usuario")).setAsInteger(id_usuario_nota);
  q.FieldByName(QStringLiteral("data_emissao")).setAsDate(app::agora().date());
  // Runs before the defaults below, so a value it gives to one of those fields is overwritten; an
  // editor's own defaults belong to other fields.
  novaNota(q);
  // The table's column defaults, shown before the first save.
  q.FieldByName(QStringLiteral("id_situacao")).setAsInteger(0);
  for (const char* c : {"valor_icms", "valor_base_icms", "valor_icms_sub", "valor_base_icms_sub", "valor_ipi",
                        "valor_despesas", "valor_desconto", "valor_produtos", "valor_pis", "valor_cofins",
                        "valor_icms_retido", "valor_frete", "valor_seguro", "valor_total"})
    q.FieldByName(QLatin1String(c)).setAsFloat(0.0);
  // Matches the lists in montarAbas: payment 0 is "A Vista" and freight 1 is "Por conta do
  // destinatário/remetente".
  q.FieldByName(QStringLiteral("tipo_pagamento")).setAsInteger(0);
  q.FieldByName(QStringLiteral("transp_quantidade_volumes")).setAsInteger(1);
  q.FieldByName(QStringLiteral("transp_modalidade")).setAsInteger(1);
}

// Runs on each change of the code, its own cfop.Clear() being such a change as well; the empty
// case below ends that without a lookup or a message.
void TfrmDetalheNotaBase::cfopChange() {
  auto& q = *qrNota;
  db::Field& cfop = q.FieldByName(QStringLiteral("cfop"));
  if (cfop.AsString().isEmpty()) {
    q.FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  QString descricao;
  if (!BuscarTexto(descricao, QStringLiteral("select cfop_descricao from cfop where cfop_codigo = :cfop"),
                   QVariantList{cfop.AsString()}, QStringLiteral("CFOP"), true)) {
    cfop.Clear();
    q.FieldByName(QStringLiteral("cfop_descricao")).Clear();
    return;
  }
  // Asked just for a code the table has. The returned text is both the refusal and the message
  // shown to the user; the description is written once neither check objects.
  if (const QString recusa = recusaCfop(cfop.AsString()); !recusa.isEmpty()) {
    ui::Informacao(recusa);
    cfop.Clear();
    return;
  }
  q.FieldByName(QStringLiteral("cfop_descricao")).setAsString(descricao);
}

void TfrmDetalheNotaBase::AtualizaTotalNota() {
  // The totals are written into fields of the header, which needs a row in edit or insert state.
  if (!emEdicao()) return;
  // Comes before freight and insurance are read, so a change the editor makes to them here still
  // counts.
  antesDosTotais();
  auto& q = *qrNota;
  // The items are read through the connection by the header's key, not from the grid, so the sum
  // covers stored lines.
  const auto itens = notafiscal::LerItensNota(frmmenu().Conexao(), nota_, idNota(), Projeto.iEmp);
  notafiscal::AplicarTotais(q, notafiscal::AtualizaTotalNota(q.FieldByName(QStringLiteral("valor_frete")).AsFloat(),
                                                           q.FieldByName(QStringLiteral("valor_seguro")).AsFloat(), itens));
}

// True means that the caller may go on, not that everything is stored: with salvarEditado false,
// an edited header keeps its pending changes and the answer is still true.
bool TfrmDetalheNotaBase::salvarAntesDeFilho(bool salvarEditado) {
  auto& q = *qrNota;
  if (q.State() == db::DataSetState::Insert) {
    // A line needs the header's key, which comes from the insert. A declined question stops the
    // caller before its dialog opens.
    if (!Pergunta(QStringLiteral("A nota atual deve ser salva para poder inserir os itens, gostaria de salvar agora?")))
      return false;
    gravarNota();
    reabrirAposGravar(true);
  } else if (salvarEditado && q.State() == db::DataSetState::Edit) {
    // No question here: an edited header is already stored, and the caller has asked for it to be
    // posted first.
    gravarNota();
    reabrirAposGravar(false);
  }
  return true;
}

// Item 0 stands for a new line, any other number for the stored line with that number. The key is
// read at this moment, so a header posted just before is passed with its new key. Callers refresh
// their list after this returns.
void TfrmDetalheNotaBase::abrirDialogo(const QString& classe, int item) {
  auto f = CriarFormulario(classe, this, {idNota(), item});
  ExibirModal(*f);
}

bool TfrmDetalheNotaBase::linhaEscolhida(db::Query& lista, int& item) {
  if (!lista.Active() || lista.IsEmpty()) {
    ui::Informacao(QStringLiteral("Nenhum item selecionado!"));
    return false;
  }
  // Set before the question, so item also changes when the user declines; use it just when the
  // result is true.
  item = lista.FieldByName(QStringLiteral("item")).AsInteger();
  return Pergunta(QStringLiteral("Confirma a exclusão do item %1?").arg(item));
}

void TfrmDetalheNotaBase::btAdicionarDocClick() {
  // The state is tested first, so a browsed header does not bring up the question about saving.
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  abrirDialogo(prefixo_ + QStringLiteral("DocReferenciado"), 0);
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaBase::btAlterarDocClick() {
  if (!emEdicao() || !qrDocReferenciado->Active() || qrDocReferenciado->IsEmpty()) return;
  abrirDialogo(prefixo_ + QStringLiteral("DocReferenciado"), qrDocReferenciado->FieldByName(QStringLiteral("item")).AsInteger());
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaBase::btRemoverDocClick() {
  if (!emEdicao()) return;
  // The final false says that the line is not an item of the invoice. The list is reloaded whether
  // or not a line was removed.
  removerLinha(*qrDocReferenciado, nota_ + QStringLiteral("_doc_referenciado"), false);
  qrDocReferenciado->Refresh();
}

void TfrmDetalheNotaBase::btAdicionarDuplicataClick() {
  if (!emEdicao() || !salvarAntesDeFilho(false)) return;
  // The sum comes from the table rather than from the open list; coalesce turns an invoice without
  // instalments into 0.
  double soma = 0;
  BuscarDecimal(soma,
                QStringLiteral("select coalesce(sum(valor), 0.0) from %1_duplicata where %2 = :id and id_empresa = :emp")
                    .arg(nota_, chave_),
                QVariantList{idNota(), Projeto.iEmp});
  // A further instalment needs a sum strictly below the header's total. With a total of 100.00, a
  // stored sum of 60.00 opens the dialog and one of 100.00 brings the message; with a total of 0
  // not even the first instalment can be added.
  if (!(soma < qrNota->FieldByName(QStringLiteral("valor_total")).AsFloat())) {
    ui::Informacao(QStringLiteral("O valor das duplicatas já atingiu o valor total da nota!"));
    qrDuplicata->Refresh();
    return;
  }
  abrirDialogo(prefixo_ + QStringLiteral("Duplicata"), 0);
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaBase::btAlterarDuplicataClick() {
  if (!emEdicao() || !qrDuplicata->Active() || qrDuplicata->IsEmpty()) return;
  abrirDialogo(prefixo_ + QStringLiteral("Duplicata"), qrDuplicata->FieldByName(QStringLiteral("item")).AsInteger());
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaBase::btRemoverDuplicataClick() {
  if (!emEdicao()) return;
  removerLinha(*qrDuplicata, nota_ + QStringLiteral("_duplicata"), false);
  qrDuplicata->Refresh();
}

void TfrmDetalheNotaBase::acBuscaTransportadorExecute() { notafiscal::BuscarTransportador(this, edTransportador, *qrNota); }

void TfrmDetalheNotaBase::acBuscaCFOPExecute() {
  // The numbers 0 and 1 are positions of the select's columns and pair with the two titles in
  // order.
  notafiscal::BuscarParaCampo(this, edCFOP, *qrNota, QStringLiteral("cfop"),
                              QStringLiteral("select cfop_codigo, cfop_descricao from cfop "), {0, 1},
                              {QStringLiteral("CFOP"), QStringLiteral("Descrição")}, 0, QString(), 0, 0);
}

void TfrmDetalheNotaBase::FormShow() {
  TfrmModelo::FormShow();
  pcDetalhe->setCurrentIndex(0);
}

// The base form sees the key first. Enter moves to the next control and is set to 0 to mark it as
// used; in the additional data memo it is left alone, so it can start a new line there.
void TfrmDetalheNotaBase::FormKeyPress(int& Key) {
  TfrmModelo::FormKeyPress(Key);
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focusWidget() != mmInfoComplementar) {
    Key = 0;
    focusNextChild();
  }
}
