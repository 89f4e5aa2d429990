#include "fiscal/emission/forms/TfrmManutencaoNFCE.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <map>
#include <stdexcept>

#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The sale's row as the fiscal-document browser lists it, the emission date
// and time apart, with its XML.
QString sqlVenda() {
  return QStringLiteral("select %1, v.xml_nfce from venda v %2 where v.ven_001 = :id and v.emp_001 = :emp")
      .arg(ColunasVendaFiscal(QStringLiteral("cast(v.ven_037 as date) as data_emissao, "
                                             "cast(v.ven_037 as time) as hora_emissao")),
           JuncoesVendaFiscal());
}

// The edited fields that stand for a VENDA column of their own (the emission
// date and time together make VEN_037).
const struct {
  const char* campo;
  const char* coluna;
} kColunasVenda[] = {
    {"valor", "ven_009"},
    {"chave_cancelamento", "ven_034"},
    {"ven_024", "ven_024"},
    {"tipofiscal", "tipofiscal"},
    {"nfce_contingencia", "nfce_contingencia"},
    {"nfce_contingencia_enviada", "nfce_contingencia_enviada"},
    {"chave_acesso", "ven_038"},
    {"empresa_emissao", "empresa_emissao"},
    {"xml_nfce", "xml_nfce"},
};

// Computed or joined: shown, never written.
const char* const kSomenteLeitura[] = {"id_venda",       "id_empresa",         "sat_cancelado",
                                       "situacao_venda", "tipo_venda",         "nome_cliente",
                                       "situacao_caixa", "status_envio_sefaz", "status_xml",
                                       "nro_cupom"};

bool mudou(db::Field& f) { return f.Value() != f.OldValue(); }

}  // namespace

TfrmManutencaoNFCE::TfrmManutencaoNFCE(QWidget* owner, int id_venda)
    : TfrmModelo(owner), qrVendasSAT(std::make_shared<db::Query>(&frmmenu().Conexao())) {
  setObjectName(QStringLiteral("frmManutencaoNFCE"));
  setCaption(QStringLiteral("Manutenção NFC-e"));
  setTitulo(QStringLiteral("Manutenção de XML"));
  resize(900, 640);
  qrVendasSAT->SQL.setText(sqlVenda());
  dsVendasSAT = new dbui::DataSource(qrVendasSAT, this);
  dsVendasSAT->setAutoEdit(false);

  auto editor = [this](auto* e, const char* campo) {
    e->setDataSource(dsVendasSAT);
    e->setDataField(QString::fromLatin1(campo));
    return e;
  };
  edCodVenda = editor(new dbui::DBEdit(PnlDados), "id_venda");
  edIdEmpresa = editor(new dbui::DBEdit(PnlDados), "id_empresa");
  edDataEmissao = editor(new dbui::DBEdit(PnlDados), "data_emissao");
  edHoraEmissao = editor(new dbui::DBEdit(PnlDados), "hora_emissao");
  edValor = editor(new dbui::DBCurrencyEdit(PnlDados), "valor");
  edTipo = editor(new dbui::DBEdit(PnlDados), "tipo_venda");
  edCliente = editor(new dbui::DBEdit(PnlDados), "nome_cliente");
  edEnvioSefaz = editor(new dbui::DBEdit(PnlDados), "status_envio_sefaz");
  edTipoFiscal = editor(new dbui::DBEdit(PnlDados), "tipofiscal");
  edSituacaoCaixa = editor(new dbui::DBEdit(PnlDados), "situacao_caixa");
  edTipoVenda = editor(new dbui::DBEdit(PnlDados), "ven_024");
  edNroCupom = editor(new dbui::DBEdit(PnlDados), "nro_cupom");
  edChaveAcesso = editor(new dbui::DBEdit(PnlDados), "chave_acesso");
  edChaveCancelamento = editor(new dbui::DBEdit(PnlDados), "chave_cancelamento");
  edEmpresaEmissao = editor(new dbui::DBEdit(PnlDados), "empresa_emissao");
  edStatusXml = editor(new dbui::DBEdit(PnlDados), "status_xml");
  ckSatCancelado = editor(new dbui::DBCheckBox(QStringLiteral("sat_cancelado"), PnlDados), "sat_cancelado");
  ckNfceContingencia =
      editor(new dbui::DBCheckBox(QStringLiteral("nfce_contingencia"), PnlDados), "nfce_contingencia");
  ckNfceContingenciaEnviada = editor(
      new dbui::DBCheckBox(QStringLiteral("nfce_contingencia_enviada"), PnlDados), "nfce_contingencia_enviada");
  meXmlNfce = editor(new dbui::DBMemo(PnlDados), "xml_nfce");

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 10, 10, 10);
  g->setVerticalSpacing(2);
  ColocarComRotulo(g, edCodVenda, QStringLiteral("Cód. Venda"), 0, 0);
  ColocarComRotulo(g, edIdEmpresa, QStringLiteral("id_empresa"), 0, 1);
  ColocarComRotulo(g, edDataEmissao, QStringLiteral("Dt. Emissão"), 0, 2);
  ColocarComRotulo(g, edHoraEmissao, QStringLiteral("H. Emissão"), 0, 3);
  ColocarComRotulo(g, edValor, QStringLiteral("Valor"), 2, 0);
  ColocarComRotulo(g, edTipo, QStringLiteral("Tipo"), 2, 1);
  ColocarComRotulo(g, edCliente, QStringLiteral("Cliente"), 2, 2, 2);
  ColocarComRotulo(g, edEnvioSefaz, QStringLiteral("Envio à SEFAZ"), 4, 0);
  ColocarComRotulo(g, edTipoFiscal, QStringLiteral("Tipo Fiscal"), 4, 1);
  ColocarComRotulo(g, edSituacaoCaixa, QStringLiteral("Situação do caixa"), 4, 2);
  ColocarComRotulo(g, edTipoVenda, QStringLiteral("Tipo de venda"), 4, 3);
  ColocarComRotulo(g, edNroCupom, QStringLiteral("Número do cupom"), 6, 0);
  ColocarComRotulo(g, edStatusXml, QStringLiteral("Status do XML"), 6, 1);
  ColocarComRotulo(g, edEmpresaEmissao, QStringLiteral("empresa_emissao"), 6, 2);
  ColocarComRotulo(g, edChaveAcesso, QStringLiteral("chave_acesso"), 8, 0, 2);
  ColocarComRotulo(g, edChaveCancelamento, QStringLiteral("chave_cancelamento"), 8, 2, 2);
  auto* marcas = new QHBoxLayout;
  marcas->addWidget(ckSatCancelado);
  marcas->addWidget(ckNfceContingencia);
  marcas->addWidget(ckNfceContingenciaEnviada);
  marcas->addStretch();
  g->addLayout(marcas, 10, 0, 1, 4);
  g->addWidget(meXmlNfce, 11, 0, 1, 4);
  g->setRowStretch(11, 1);

  SpeedButton1 = adicionarBotao(QStringLiteral("Confirmar"), [this] { SpeedButton1Click(); });
  btCancelar = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelarClick(); });

  AbrirVenda(id_venda);
}

TfrmManutencaoNFCE::~TfrmManutencaoNFCE() = default;

void TfrmManutencaoNFCE::AbrirVenda(int id_venda) {
  db::Query& q = *qrVendasSAT;
  q.Close();
  q.ParamByName(QStringLiteral("id")).setAsInteger(id_venda);
  q.ParamByName(QStringLiteral("emp")).setAsInteger(Projeto.iEmp);
  q.Open();
  for (const char* campo : kSomenteLeitura) q.FieldByName(QString::fromLatin1(campo)).ReadOnly = true;
  q.FieldByName(QStringLiteral("data_emissao")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
  q.FieldByName(QStringLiteral("hora_emissao")).DisplayFormat = QStringLiteral("hh:nn:ss");
  if (!q.IsEmpty()) q.Edit();
}

namespace {

// A column's stored value as the audit keeps it: the XML as its text, the
// rest as the server writes them out.
QString TextoAuditoria(db::Field& f) {
  if (f.IsNull()) return QString();
  if (f.Value().typeId() == QMetaType::QByteArray) return QString::fromUtf8(f.AsBytes());
  return f.AsString();
}

// The sale's columns, locked for the write (a second terminal waits), as text.
std::map<QString, QString> LerColunasVenda(db::Connection& c, const QStringList& colunas, int idVenda, int idEmpresa,
                                           bool bloquear) {
  QStringList lista;
  for (const QString& col : colunas)
    lista << (col == QLatin1String("xml_nfce") ? col : QStringLiteral("%1::text as %1").arg(col));
  auto q = NovaQuery(c);
  q->SQL.setText(QStringLiteral("select %1 from venda where ven_001 = :id and emp_001 = :emp%2")
                     .arg(lista.join(QStringLiteral(", ")), bloquear ? QStringLiteral(" for update") : QString()));
  q->ParamByName(QStringLiteral("id")).setAsInteger(idVenda);
  q->ParamByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
  q->Open();
  if (q->IsEmpty()) throw std::runtime_error("A venda não foi encontrada, nada foi alterado.");
  std::map<QString, QString> r;
  for (const QString& col : colunas) r[col] = TextoAuditoria(q->FieldByName(col));
  return r;
}

}  // namespace

bool TfrmManutencaoNFCE::GravarAlteracoes() {
  db::Query& q = *qrVendasSAT;
  QStringList colunas;   // the VENDA columns written
  QStringList atribuicoes;
  QVariantList valores;
  db::Field& data = q.FieldByName(QStringLiteral("data_emissao"));
  db::Field& hora = q.FieldByName(QStringLiteral("hora_emissao"));
  if (mudou(data) || mudou(hora)) {
    colunas << QStringLiteral("ven_037");
    atribuicoes << QStringLiteral("ven_037 = cast(:data_emissao as date) + coalesce(cast(:hora_emissao as time), "
                                  "time '00:00')");
    valores << data.Value() << hora.Value();
  }
  for (const auto& c : kColunasVenda) {
    db::Field& f = q.FieldByName(QString::fromLatin1(c.campo));
    if (!mudou(f)) continue;
    colunas << QString::fromLatin1(c.coluna);
    atribuicoes << QStringLiteral("%1 = :%2").arg(QLatin1String(c.coluna), QLatin1String(c.campo));
    valores << f.Value();
  }
  if (colunas.isEmpty()) return true;

  // The stored fiscal data of a sale changes only with a supervisor's
  // identification, and the change is audited with it.
  int supervisor = 0;
  if (!IdentificarUsuario(QStringLiteral("b_acesso_configuracao"), supervisor)) return false;

  db::Connection& conexao = *q.connection();
  const int idVenda = q.FieldByName(QStringLiteral("id_venda")).OldValue().toInt();
  const int idEmpresa = q.FieldByName(QStringLiteral("id_empresa")).OldValue().toInt();
  db::TransactionScope tx(conexao);
  const auto antes = LerColunasVenda(conexao, colunas, idVenda, idEmpresa, true);
  auto u = NovaQuery(conexao);
  u->SQL.setText(QStringLiteral("update venda set %1 where ven_001 = :id_venda and emp_001 = :id_empresa")
                     .arg(atribuicoes.join(QStringLiteral(", "))));
  valores << idVenda << idEmpresa;
  u->setParams(valores);
  if (u->FindParam(QStringLiteral("xml_nfce"))) u->ParamByName(QStringLiteral("xml_nfce")).setDataType(db::oid::Bytea);
  u->ExecSQL();
  const auto depois = LerColunasVenda(conexao, colunas, idVenda, idEmpresa, false);

  QString nome;
  BuscarTexto(conexao, nome, QStringLiteral("select usu_002 from usuarios where usu_001 = :id"), QVariantList{supervisor});
  const QDateTime quando = AgoraServidor(conexao);
  auto a = NovaQuery(conexao);
  a->SQL.setText(QStringLiteral(
      "insert into nfce_manutencao_auditoria (id_venda, id_empresa, data_hora, id_usuario, usuario, id_usuario_sessao,"
      " terminal, coluna, valor_anterior, valor_novo) values (:venda, :empresa, :quando, :usuario, :nome, :sessao,"
      " :terminal, :coluna, :anterior, :novo)"));
  for (const QString& col : colunas) {
    a->ParamByName(QStringLiteral("venda")).setAsInteger(idVenda);
    a->ParamByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    a->ParamByName(QStringLiteral("quando")).setValue(quando);
    a->ParamByName(QStringLiteral("usuario")).setAsInteger(supervisor);
    a->ParamByName(QStringLiteral("nome")).setAsString(nome);
    a->ParamByName(QStringLiteral("sessao")).setAsInteger(Projeto.iUsuario);
    a->ParamByName(QStringLiteral("terminal")).setAsString(NomeTerminal());
    a->ParamByName(QStringLiteral("coluna")).setAsString(col);
    const QString anterior = antes.at(col), novo = depois.at(col);
    a->ParamByName(QStringLiteral("anterior")).setValue(anterior.isNull() ? QVariant() : QVariant(anterior));
    a->ParamByName(QStringLiteral("novo")).setValue(novo.isNull() ? QVariant() : QVariant(novo));
    a->ExecSQL();
  }
  tx.commit();
  return true;
}

void TfrmManutencaoNFCE::SpeedButton1Click() {
  if (dsVendasSAT->Editing()) {
    dsVendasSAT->UpdateRecord();
    // Without the supervisor nothing is written and the edit stays on screen.
    if (!GravarAlteracoes()) return;
    // Written above, by the sale's key: the joined row itself posts nowhere.
    qrVendasSAT->Cancel();
  }
  Tag = 1;
  Close();
}

void TfrmManutencaoNFCE::btCancelarClick() {
  if (dsVendasSAT->Editing()) qrVendasSAT->Cancel();
  Tag = 0;
  Close();
}
