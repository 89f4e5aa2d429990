#include "fiscal/emission/forms/TfrmManutencaoNFCE.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "fiscal/emission/forms/TfrmConsVendaSAT.h"
#include "shell/MenuServices.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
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

void TfrmManutencaoNFCE::GravarAlteracoes() {
  db::Query& q = *qrVendasSAT;
  QStringList colunas;
  QVariantList valores;
  db::Field& data = q.FieldByName(QStringLiteral("data_emissao"));
  db::Field& hora = q.FieldByName(QStringLiteral("hora_emissao"));
  if (mudou(data) || mudou(hora)) {
    colunas << QStringLiteral("ven_037 = cast(:data_emissao as date) + coalesce(cast(:hora_emissao as time), "
                              "time '00:00')");
    valores << data.Value() << hora.Value();
  }
  for (const auto& c : kColunasVenda) {
    db::Field& f = q.FieldByName(QString::fromLatin1(c.campo));
    if (!mudou(f)) continue;
    colunas << QStringLiteral("%1 = :%2").arg(QLatin1String(c.coluna), QLatin1String(c.campo));
    valores << f.Value();
  }
  if (colunas.isEmpty()) return;
  auto u = NovaQuery(q.connection());
  u->SQL.setText(QStringLiteral("update venda set %1 where ven_001 = :id_venda and emp_001 = :id_empresa")
                     .arg(colunas.join(QStringLiteral(", "))));
  valores << q.FieldByName(QStringLiteral("id_venda")).OldValue() << q.FieldByName(QStringLiteral("id_empresa")).OldValue();
  u->setParams(valores);
  if (u->FindParam(QStringLiteral("xml_nfce"))) u->ParamByName(QStringLiteral("xml_nfce")).setDataType(db::oid::Bytea);
  u->ExecSQL();
}

void TfrmManutencaoNFCE::SpeedButton1Click() {
  if (dsVendasSAT->Editing()) {
    dsVendasSAT->UpdateRecord();
    GravarAlteracoes();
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
