#include "fiscal/emission/forms/TfrmInutilizacaoNFCe.h"

#include <QFile>
#include <QGridLayout>

#include "fiscal/emission/OperacoesNFCe.h"
#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/Teclas.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"

namespace {

// The authority's words for a range holding a number already issued.
const QString kFaixaUtilizada = QStringLiteral("da faixa já foi utilizado");

void mensagemAtencao(const QString& texto, ui::Icon icone) {
  ui::Mensagem(texto, QStringLiteral("Atenção"), ui::Ok, icone, ui::Ok);
}

// A numeric field's number; 0 when it holds none.
int numero(const QLineEdit* e) { return e->text().trimmed().toInt(); }

}  // namespace

TfrmInutilizacaoNFCe::TfrmInutilizacaoNFCe(QWidget* sender, const QString& tipo_nota)
    : TfrmModelo(sender), qrAux(NovaQuery()) {
  setObjectName(QStringLiteral("frmInutilizacaoNFCe"));
  setCaption(QStringLiteral("Inutilizacao de NFe / NFCe"));
  setTitulo(QStringLiteral("Inutilização"));
  resize(520, 300);

  edAno = NovoCampoDigitos(PnlDados, 4);
  edModelo = new QLineEdit(PnlDados);
  edModelo->setReadOnly(true);
  edSerie = NovoCampoDigitos(PnlDados, 3);
  edNroInicial = NovoCampoDigitos(PnlDados, 9);
  edNroFinal = NovoCampoDigitos(PnlDados, 9);
  edJustificativa = new QLineEdit(PnlDados);
  // The authority takes at most 255 characters of justification.
  edJustificativa->setMaxLength(255);

  auto* g = new QGridLayout(PnlDados);
  g->setContentsMargins(10, 10, 10, 10);
  ColocarComRotulo(g, edAno, QStringLiteral("Ano"), 0, 0);
  ColocarComRotulo(g, edModelo, QStringLiteral("Modelo"), 0, 1);
  ColocarComRotulo(g, edSerie, QStringLiteral("Série"), 0, 2);
  ColocarComRotulo(g, edNroInicial, QStringLiteral("Número Inicial"), 2, 0);
  ColocarComRotulo(g, edNroFinal, QStringLiteral("Número Final"), 2, 1);
  ColocarComRotulo(g, edJustificativa, QStringLiteral("Justificativa"), 4, 0, 3);
  g->setRowStretch(6, 1);

  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // FormCreate: the series of the session company for the document kind.
  AbrirSQL(*qrAux, QStringLiteral("select serie_nfce, coalesce(serie_nfe, 1) as serie_nfe from empresas "
                                  "where emp_001 = :emp"),
           {Projeto.iEmp});
  const bool nfce = tipo_nota == QLatin1String("NFCE");
  edSerie->setText(qrAux->FieldByName(nfce ? QStringLiteral("serie_nfce") : QStringLiteral("serie_nfe")).AsString());
  edModelo->setText(nfce ? QStringLiteral("65") : QStringLiteral("55"));
  qrAux->Close();
  edAno->setText(app::agora().toString(QStringLiteral("yyyy")));
}

TfrmInutilizacaoNFCe::~TfrmInutilizacaoNFCe() = default;

void TfrmInutilizacaoNFCe::FormShow() {
  TfrmModelo::FormShow();
  edNroInicial->setFocus();
}

bool TfrmInutilizacaoNFCe::Validar() {
  const struct {
    QLineEdit* campo;
    bool recusa;
    const char* texto;
  } regras[] = {
      {edAno, TextoVazio(edAno->text()), "Preencha o ano!"},
      {edModelo, TextoVazio(edModelo->text()), "Preencha o modelo!"},
      {edSerie, TextoVazio(edSerie->text()), "Preencha a série!"},
      {edNroInicial, TextoVazio(edNroInicial->text()), "Preencha o número inicial!"},
      {edNroFinal, TextoVazio(edNroFinal->text()), "Preencha o número final!"},
      {edNroFinal, numero(edNroFinal) < numero(edNroInicial),
       "O número final não pode ser menor que o núemro inicial!"},
      {edJustificativa, edJustificativa->text().trimmed().size() < 15,
       "A justificativa deve ter ao menos 15 caracteres!"},
  };
  for (const auto& r : regras) {
    if (!r.recusa) continue;
    mensagemAtencao(QString::fromUtf8(r.texto), ui::Icon::Warning);
    r.campo->setFocus();
    return false;
  }
  return true;
}

void TfrmInutilizacaoNFCe::btConfirmaClick() {
  if (!Validar()) return;
  try {
    QString arquivoXml, mensagem;
    int codigo = 0;
    if (InutilizarNumeracaoNFCe(edJustificativa->text(), numero(edAno), numero(edModelo), numero(edSerie),
                                numero(edNroInicial), numero(edNroFinal), arquivoXml, codigo, mensagem)) {
      GravarInutilizacao(arquivoXml);
      mensagemAtencao(QStringLiteral("Inutilização efetuada com sucesso!"), ui::Icon::Information);
      Close();
    } else if (mensagem.contains(kFaixaUtilizada)) {
      GravarInutilizacao(QString());
      mensagemAtencao(QStringLiteral("Inutilização registrada com sucesso!"), ui::Icon::Information);
    } else {
      mensagemAtencao(QStringLiteral("Erro ao inutilizar! Código erro NFe: ") + QString::number(codigo) +
                          QStringLiteral("\r\n") + mensagem,
                      ui::Icon::Warning);
    }
  } catch (const ui::AbortException&) {
    throw;
  } catch (const std::exception& e) {
    const QString texto = QString::fromUtf8(e.what());
    if (texto.contains(kFaixaUtilizada)) {
      GravarInutilizacao(QString());
      mensagemAtencao(QStringLiteral("Inutilização registrada com sucesso!"), ui::Icon::Information);
    } else {
      mensagemAtencao(QStringLiteral("Erro ao inutilizar NFe! Detalhes do erro:\r\n") + texto, ui::Icon::Error);
    }
  }
}

void TfrmInutilizacaoNFCe::GravarInutilizacao(const QString& arquivoXml) {
  QVariant xml;
  QFile arquivo(arquivoXml);
  if (!arquivoXml.isEmpty() && arquivo.exists() && arquivo.open(QIODevice::ReadOnly)) xml = arquivo.readAll();
  qrAux->SQL.setText(
      QStringLiteral("INSERT INTO NFCE_INUTILIZACAO(JUSTIFICATIVA, ANO, DATA, USUARIO, NUMERO_INICIAL, NUMERO_FINAL, "
                     "MODELO, SERIE, XML) VALUES(:JUS, :ANO, :DAT, :USU, :INI, :FIM, :MOD, :SER, :XML)"));
  qrAux->ParamByName(QStringLiteral("JUS")).setAsString(edJustificativa->text());
  qrAux->ParamByName(QStringLiteral("ANO")).setAsString(edAno->text());
  qrAux->ParamByName(QStringLiteral("DAT")).setAsDateTime(app::agora());
  qrAux->ParamByName(QStringLiteral("USU")).setAsString(Projeto.sUsuario);
  qrAux->ParamByName(QStringLiteral("INI")).setAsInteger(numero(edNroInicial));
  qrAux->ParamByName(QStringLiteral("FIM")).setAsInteger(numero(edNroFinal));
  qrAux->ParamByName(QStringLiteral("MOD")).setAsString(edModelo->text());
  qrAux->ParamByName(QStringLiteral("SER")).setAsString(edSerie->text());
  qrAux->ParamByName(QStringLiteral("XML")).setValue(xml);
  qrAux->ParamByName(QStringLiteral("XML")).setDataType(db::oid::Bytea);  // also when null
  qrAux->ExecSQL();
}
