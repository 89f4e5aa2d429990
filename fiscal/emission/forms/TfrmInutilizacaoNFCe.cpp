#include "fiscal/emission/forms/TfrmInutilizacaoNFCe.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

#include "fiscal/emission/NumerosPendentesNFCe.h"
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

QString faixaUtilizada(const QString& mensagem) {
  return QStringLiteral("A SEFAZ recusou a inutilização: um número da faixa já foi utilizado por um documento. Nada "
                        "foi registrado; confira os números da faixa.\r\n") +
         mensagem;
}

QString textoFaixa(const QPair<int, int>& f) {
  return f.first == f.second ? QString::number(f.first) : QStringLiteral("%1 a %2").arg(f.first).arg(f.second);
}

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
  resize(640, 460);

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
  auto* rotuloPendentes = new QLabel(QStringLiteral("Números a inutilizar (tentativas sem documento)"), PnlDados);
  gdPendentes = new QTableWidget(0, 4, PnlDados);
  gdPendentes->setObjectName(QStringLiteral("gdPendentes"));
  gdPendentes->setHorizontalHeaderLabels(
      {QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Venda"), QStringLiteral("Motivo")});
  gdPendentes->horizontalHeader()->setStretchLastSection(true);
  gdPendentes->verticalHeader()->setVisible(false);
  gdPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdPendentes->setSelectionBehavior(QAbstractItemView::SelectRows);
  btInutilizarPendentes = new QPushButton(QStringLiteral("Inutilizar pendentes"), PnlDados);
  btInutilizarPendentes->setObjectName(QStringLiteral("btInutilizarPendentes"));
  g->addWidget(rotuloPendentes, 6, 0, 1, 3);
  g->addWidget(gdPendentes, 7, 0, 1, 3);
  g->addWidget(btInutilizarPendentes, 8, 2);
  g->setRowStretch(7, 1);
  connect(btInutilizarPendentes, &QPushButton::clicked, this, [this] { executar([this] { btInutilizarPendentesClick(); }); });
  connect(edSerie, &QLineEdit::editingFinished, this, [this] { executar([this] { CarregarPendentes(); }); });

  btConfirma = adicionarBotao(QStringLiteral("Confirmar"), [this] { btConfirmaClick(); });
  btCancela = adicionarBotao(QStringLiteral("Cancelar"), [this] { btCancelaClick(); });

  // FormCreate: the series of the session company for the document kind.
  AbrirSQL(*qrAux, QStringLiteral("select serie_nfce, coalesce(serie_nfe, 1) as serie_nfe from empresas "
                                  "where emp_001 = :emp"),
           {Projeto.iEmp});
  nfce_ = tipo_nota == QLatin1String("NFCE");
  edSerie->setText(qrAux->FieldByName(nfce_ ? QStringLiteral("serie_nfce") : QStringLiteral("serie_nfe")).AsString());
  edModelo->setText(nfce_ ? QStringLiteral("65") : QStringLiteral("55"));
  qrAux->Close();
  edAno->setText(app::agora().toString(QStringLiteral("yyyy")));
  rotuloPendentes->setVisible(nfce_);
  gdPendentes->setVisible(nfce_);
  btInutilizarPendentes->setVisible(nfce_);
  CarregarPendentes();
}

void TfrmInutilizacaoNFCe::CarregarPendentes() {
  pendentes_.clear();
  gdPendentes->setRowCount(0);
  if (!nfce_ || TextoVazio(edSerie->text())) {
    btInutilizarPendentes->setEnabled(false);
    return;
  }
  const QList<NumeroPendenteNFCe> lista = NumerosPendentesNFCe(ConexaoPrincipal(), Projeto.iEmp, numero(edSerie));
  gdPendentes->setRowCount(static_cast<int>(lista.size()));
  int linha = 0;
  for (const NumeroPendenteNFCe& n : lista) {
    pendentes_ << n.numero;
    const QStringList colunas{QString::number(n.numero), n.data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                              n.venda > 0 ? QString::number(n.venda) : QString(), n.motivo};
    for (int c = 0; c < colunas.size(); ++c) gdPendentes->setItem(linha, c, new QTableWidgetItem(colunas[c]));
    ++linha;
  }
  btInutilizarPendentes->setEnabled(!pendentes_.isEmpty());
}

void TfrmInutilizacaoNFCe::btInutilizarPendentesClick() {
  CarregarPendentes();
  if (pendentes_.isEmpty()) {
    mensagemAtencao(QStringLiteral("Não há números pendentes de inutilização nesta série."), ui::Icon::Information);
    return;
  }
  if (edJustificativa->text().trimmed().size() < 15) {
    mensagemAtencao(QStringLiteral("A justificativa deve ter ao menos 15 caracteres!"), ui::Icon::Warning);
    edJustificativa->setFocus();
    return;
  }
  const int serie = numero(edSerie);
  QStringList feitas, problemas;
  for (const QPair<int, int>& faixa : FaixasConsecutivas(pendentes_)) {
    QString arquivoXml, mensagem;
    int codigo = 0;
    bool ok = false;
    try {
      ok = InutilizarNumeracaoNFCe(edJustificativa->text(), numero(edAno), 65, serie, faixa.first, faixa.second,
                                   arquivoXml, codigo, mensagem);
    } catch (const ui::AbortException&) {
      throw;
    } catch (const std::exception& e) {
      mensagem = QString::fromUtf8(e.what());
    }
    if (ok) {
      GravarInutilizacao(faixa.first, faixa.second, arquivoXml);
      MarcarNumerosInutilizadosNFCe(ConexaoPrincipal(), Projeto.iEmp, serie, faixa.first, faixa.second);
      feitas << textoFaixa(faixa);
    } else if (mensagem.contains(kFaixaUtilizada)) {
      problemas << textoFaixa(faixa) + QStringLiteral(": ") + faixaUtilizada(mensagem);
    } else {
      problemas << textoFaixa(faixa) + QStringLiteral(": Erro ao inutilizar! Código erro NFe: ") +
                       QString::number(codigo) + QStringLiteral("\r\n") + mensagem;
    }
  }
  CarregarPendentes();
  if (problemas.isEmpty()) {
    mensagemAtencao(QStringLiteral("Inutilização efetuada com sucesso! Números inutilizados: ") +
                        feitas.join(QStringLiteral(", ")) + QStringLiteral("."),
                    ui::Icon::Information);
    return;
  }
  QString texto;
  if (!feitas.isEmpty()) texto = QStringLiteral("Números inutilizados: ") + feitas.join(QStringLiteral(", ")) + QStringLiteral(".\r\n");
  texto += QStringLiteral("Não inutilizados:\r\n") + problemas.join(QStringLiteral("\r\n"));
  mensagemAtencao(texto, ui::Icon::Warning);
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
      GravarInutilizacao(numero(edNroInicial), numero(edNroFinal), arquivoXml);
      if (nfce_)
        MarcarNumerosInutilizadosNFCe(ConexaoPrincipal(), Projeto.iEmp, numero(edSerie), numero(edNroInicial),
                                      numero(edNroFinal));
      mensagemAtencao(QStringLiteral("Inutilização efetuada com sucesso!"), ui::Icon::Information);
      Close();
    } else if (mensagem.contains(kFaixaUtilizada)) {
      // A number of the range holds a document: the range is not voided.
      mensagemAtencao(faixaUtilizada(mensagem), ui::Icon::Warning);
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
      mensagemAtencao(faixaUtilizada(texto), ui::Icon::Warning);
    } else {
      mensagemAtencao(QStringLiteral("Erro ao inutilizar NFe! Detalhes do erro:\r\n") + texto, ui::Icon::Error);
    }
  }
}

void TfrmInutilizacaoNFCe::GravarInutilizacao(int inicial, int final, const QString& arquivoXml) {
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
  qrAux->ParamByName(QStringLiteral("INI")).setAsInteger(inicial);
  qrAux->ParamByName(QStringLiteral("FIM")).setAsInteger(final);
  qrAux->ParamByName(QStringLiteral("MOD")).setAsString(edModelo->text());
  qrAux->ParamByName(QStringLiteral("SER")).setAsString(edSerie->text());
  qrAux->ParamByName(QStringLiteral("XML")).setValue(xml);
  qrAux->ParamByName(QStringLiteral("XML")).setDataType(db::oid::Bytea);  // also when null
  qrAux->ExecSQL();
}
