/*
 * Edits the reseller's data through one query record bound to the edits and writes it back to two
 * rows of EMPRESAS. FormShow opens the session company's row in edit state and shows the logo of
 * company 1. The lookup buttons fill fields of that record, while the logo buttons change only the
 * pair estadoLogo_ and arquivoLogo_ and the preview. Nothing reaches the database before
 * btConfirmarClick, which posts the record and updates company 1 in one transaction.
 * btCancelarClick drops the record's changes and closes.
 */
#include "catalog/ConfiguracaoRevenda.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "catalog/ApoioCadastros.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/db/Acao.h"
#include "shell/MenuServices.h"
#include "shell/Permissoes.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/Utilidades.h"
#include "shell/forms/FormFactory.h"

TfrmConfiguracaoRevenda::TfrmConfiguracaoRevenda(QWidget* owner, int) : TfrmPadrao(owner) {
  setWindowTitle(QStringLiteral("Configurações  Revenda"));
  resize(760, 460);
  SetSufix(QStringLiteral("ConfiguracaoRevenda"));

  qrRevenda = std::make_shared<db::Query>(&frmmenu().Conexao());
  // The select brings the two city columns so that edIdCidade and edCidade can be bound, yet
  // ModifySQL leaves them out: btConfirmarClick writes them with a statement of its own. A column
  // added to the select is saved only if one of the two updates names it.
  qrRevenda->SQL.setText(QStringLiteral(
      "select emp_001, revenda_nome, revenda_fantasia, revenda_cnpj, revenda_telefone, revenda_email, revenda_cep,"
      " revenda_endereco, revenda_numero, revenda_complemento, revenda_bairro, revenda_id_cidade, revenda_cidade"
      " from empresas where emp_001 = :ID"));
  // The session company's row; the city and the logo go to company 1 by their own statement.
  qrRevenda->ModifySQL = QStringLiteral(
      "update empresas set revenda_nome = :revenda_nome, revenda_cnpj = :revenda_cnpj,"
      " revenda_endereco = :revenda_endereco, revenda_cep = :revenda_cep, revenda_telefone = :revenda_telefone,"
      " revenda_email = :revenda_email, revenda_fantasia = :revenda_fantasia, revenda_numero = :revenda_numero,"
      " revenda_complemento = :revenda_complemento, revenda_bairro = :revenda_bairro where emp_001 = :OLD_emp_001");
  dsRevenda = new dbui::DataSource(qrRevenda, this);
  RegistrarDataSet(qrRevenda.get());

  tBarPadrao->addAction(act_confirmar);
  connect(act_confirmar, &QAction::triggered, this, [this] { dbui::ExecutarAcao([this] { btConfirmarClick(); }); });

  auto* v = new QVBoxLayout(pnCorpo);
  auto* g = new QGridLayout;
  v->addLayout(g, 1);
  // Takes two grid rows per call, the label in linha and the control in linha + 1, so callers
  // advance by 2: "Nome" at 0 fills rows 0 and 1, "CNPJ" starts at 2, and "Cidade" at 8 ends in
  // row 9.
  auto rotulo = [&](const QString& texto, QWidget* controle, int linha, int coluna, int colunas = 1) {
    auto* l = new QLabel(texto, pnCorpo);
    l->setBuddy(controle);
    g->addWidget(l, linha, coluna, 1, colunas);
    g->addWidget(controle, linha + 1, coluna, 1, colunas);
  };
  // The column name serves both as data field and, after "ed_", as object name, so it must match
  // the select in qrRevenda.
  auto editar = [this](const char* campo, QWidget* pai) {
    auto* e = new dbui::DBEdit(pai);
    e->setObjectName(QStringLiteral("ed_") + QLatin1String(campo));
    e->setDataField(QLatin1String(campo));
    e->setDataSource(dsRevenda);
    return e;
  };
  auto acao = [this](QPushButton* b, void (TfrmConfiguracaoRevenda::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { dbui::ExecutarAcao([this, handler] { (this->*handler)(); }); });
  };
  // An edit with its lookup button.
  auto comBotao = [&](dbui::DBEdit*& edit, QPushButton*& botao, const char* campo, const QString& texto) {
    // edit and botao are references to the form's own pointers and are set here; the returned box
    // is what goes into the grid in place of the bare edit.
    auto* caixa = new QWidget(pnCorpo);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    edit = editar(campo, caixa);
    botao = new QPushButton(texto, caixa);
    h->addWidget(edit, 1);
    h->addWidget(botao);
    return caixa;
  };

  edNome = editar("revenda_nome", pnCorpo);
  edFantasia = editar("revenda_fantasia", pnCorpo);
  edCnpj = editar("revenda_cnpj", pnCorpo);
  edTelefone = editar("revenda_telefone", pnCorpo);
  edTelefone->setInputMask(QStringLiteral("(99)99999-9999;_"));
  edEmail = editar("revenda_email", pnCorpo);
  QWidget* cep = comBotao(edCep, btCep, "revenda_cep", QStringLiteral(". . ."));
  edEndereco = editar("revenda_endereco", pnCorpo);
  edNumero = editar("revenda_numero", pnCorpo);
  edComplemento = editar("revenda_complemento", pnCorpo);
  edBairro = editar("revenda_bairro", pnCorpo);
  QWidget* cidade = comBotao(edIdCidade, btCidade, "revenda_id_cidade", QStringLiteral(". . ."));
  edCidade = editar("revenda_cidade", pnCorpo);
  rotulo(QStringLiteral("Nome"), edNome, 0, 0, 2);
  rotulo(QStringLiteral("Fantasia"), edFantasia, 0, 2, 2);
  rotulo(QStringLiteral("CNPJ"), edCnpj, 2, 0);
  rotulo(QStringLiteral("Telefone"), edTelefone, 2, 1);
  rotulo(QStringLiteral("E-Mail"), edEmail, 2, 2, 2);
  rotulo(QStringLiteral("CEP"), cep, 4, 0);
  rotulo(QStringLiteral("Endereço"), edEndereco, 4, 1, 2);
  rotulo(QStringLiteral("Número"), edNumero, 4, 3);
  rotulo(QStringLiteral("Complemento"), edComplemento, 6, 0, 2);
  rotulo(QStringLiteral("Bairro"), edBairro, 6, 2, 2);
  rotulo(QStringLiteral("Cidade"), cidade, 8, 0);
  // The blank label keeps edCidade in row 9, level with the city code and its button.
  rotulo(QStringLiteral(" "), edCidade, 8, 1, 3);
  // btCep and btCidade exist only once comBotao has run, so these connections have to follow the
  // calls above.
  acao(btCep, &TfrmConfiguracaoRevenda::btCepClick);
  acao(btCidade, &TfrmConfiguracaoRevenda::btCidadeClick);

  imgLogo = new QLabel(pnCorpo);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setFixedSize(160, 120);
  imgLogo->setFrameShape(QFrame::Box);
  imgLogo->setAlignment(Qt::AlignCenter);
  btLogo = new QPushButton(QStringLiteral(". . ."), pnCorpo);
  btRemoverLogo = new QPushButton(QStringLiteral("X"), pnCorpo);
  g->addWidget(new QLabel(QStringLiteral("Logo"), pnCorpo), 0, 4);
  // The picture spans rows 1 to 6 in columns 4 and 5, beside the fields, and its two buttons share
  // row 7 beneath it.
  g->addWidget(imgLogo, 1, 4, 6, 2);
  g->addWidget(btLogo, 7, 4);
  g->addWidget(btRemoverLogo, 7, 5);
  acao(btLogo, &TfrmConfiguracaoRevenda::btLogoClick);
  acao(btRemoverLogo, &TfrmConfiguracaoRevenda::btRemoverLogoClick);
  // Only the four field columns stretch, so widening the window leaves the logo columns alone; row
  // 10, below the last field, takes the spare height.
  for (int c = 0; c < 4; ++c) g->setColumnStretch(c, 1);
  g->setRowStretch(10, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnCorpo);
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), pnCorpo);
  botoes->addWidget(btConfirmar);
  botoes->addWidget(btCancelar);
  v->addLayout(botoes);
  acao(btConfirmar, &TfrmConfiguracaoRevenda::btConfirmarClick);
  acao(btCancelar, &TfrmConfiguracaoRevenda::btCancelarClick);
}

TfrmConfiguracaoRevenda::~TfrmConfiguracaoRevenda() = default;

void TfrmConfiguracaoRevenda::FormShow() {
  TfrmPadrao::FormShow();
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  // Closed and opened again so that each showing reads the row afresh with the current company as
  // parameter.
  qrRevenda->Close();
  qrRevenda->ParamByName(QStringLiteral("ID")).setAsInteger(Projeto.iEmp);
  qrRevenda->Open();
  // btConfirmarClick writes only in Edit state, and the lookup buttons need it too, so a company
  // without a row leaves the form with nothing to save.
  if (!qrRevenda->IsEmpty()) qrRevenda->Edit();
  // Forgets a picture chosen or removed in an earlier showing; otherwise the next confirmation
  // would write it.
  estadoLogo_ = Logo::Gravado;
  arquivoLogo_.clear();
  QVariant logo;
  // Read from company 1 whatever the session company is, matching the row that btConfirmarClick
  // updates. A null logo becomes an empty byte array, which mostrarLogo shows as a blank frame.
  BuscarVariant(logo, QStringLiteral("SELECT REVENDA_LOGO FROM EMPRESAS where emp_001 = 1"));
  mostrarLogo(logo.toByteArray());
}

// Scales the picture to fit the 160 x 120 label without distorting it: 100 x 200 becomes 60 x 120.
// Empty bytes, or bytes Qt can't decode as an image, clear the label without a message.
void TfrmConfiguracaoRevenda::mostrarLogo(const QByteArray& bytes) {
  QPixmap imagem;
  if (!bytes.isEmpty() && imagem.loadFromData(bytes))
    imgLogo->setPixmap(imagem.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    imgLogo->clear();
}

void TfrmConfiguracaoRevenda::btCepClick() {
  // Brings the text still in the edit into the record first; without it the lookup would use the
  // previous CEP.
  dsRevenda->UpdateRecord();
  const QString cep = qrRevenda->FieldByName(QStringLiteral("revenda_cep")).AsString();
  if (cep.isEmpty() || !dsRevenda->Editing()) return;
  auto q = ConsultarCepLocal(cep);
  // An unknown CEP leaves the address as typed. A known one replaces city code, city name and
  // street, but not district, number or complement.
  if (q->IsEmpty()) return;
  qrRevenda->FieldByName(QStringLiteral("revenda_id_cidade")).setValue(q->FieldByName(QStringLiteral("cid_001")).Value());
  qrRevenda->FieldByName(QStringLiteral("revenda_cidade")).setValue(q->FieldByName(QStringLiteral("cid_002")).Value());
  qrRevenda->FieldByName(QStringLiteral("revenda_endereco")).setValue(q->FieldByName(QStringLiteral("cep_004")).Value());
}

// Fills the city name from the typed code. With no code, or a code BuscarTexto doesn't find, the
// name already in the record stays.
void TfrmConfiguracaoRevenda::btCidadeClick() {
  dsRevenda->UpdateRecord();
  const db::Field& codigo = qrRevenda->FieldByName(QStringLiteral("revenda_id_cidade"));
  if (codigo.IsNull() || !dsRevenda->Editing()) return;
  QString nome;
  if (!BuscarTexto(nome, QStringLiteral("select cid_002 from cidades where cid_001 = :cidade"), {codigo.AsInteger()},
                   QStringLiteral("Cidade"), true))
    return;
  qrRevenda->FieldByName(QStringLiteral("revenda_cidade")).setAsString(nome);
}

void TfrmConfiguracaoRevenda::btLogoClick() {
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Open;
  pedido.caption = QStringLiteral("Logo da revenda");
  pedido.filter = QStringLiteral(
      "Imagens (*.png *.svg *.jpg *.jpeg *.gif *.tif *.tiff *.bmp *.ico *.emf *.wmf);;Todos os arquivos (*)");
  const QString arquivo = ui::dialogs().file(pedido);
  // Giving up the dialog, or naming a file that doesn't exist, keeps the earlier logo choice.
  if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
  QFile f(arquivo);
  // Only the path is kept. btConfirmarClick reads the file again, so what gets stored is its
  // content at that moment; a file that can't be opened just blanks the preview here and is
  // reported there.
  estadoLogo_ = Logo::Arquivo;
  arquivoLogo_ = arquivo;
  mostrarLogo(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}

void TfrmConfiguracaoRevenda::btRemoverLogoClick() {
  // Marks the removal and empties the preview; the stored logo is set to null on confirmation, so
  // cancelling still keeps it.
  estadoLogo_ = Logo::Removido;
  arquivoLogo_.clear();
  imgLogo->clear();
}

void TfrmConfiguracaoRevenda::btConfirmarClick() {
  if (!PerguntaSimNao(QStringLiteral("Confirma as alterações?"), QStringLiteral("ATENÇÃO"), true)) return;
  // The edit that has the focus may hold text not yet in the record, for instance when confirming
  // from the toolbar, so it is brought in before the state is tested and the values are read.
  dsRevenda->UpdateRecord();
  if (qrRevenda->State() == db::DataSetState::Edit) {
    // The logo as the file's bytes, read before anything is written.
    QByteArray bytes;
    if (estadoLogo_ == Logo::Arquivo) {
      QFile f(arquivoLogo_);
      // Returning here leaves the form open with the record still in edit, so the user can choose
      // another picture or remove it.
      if (!f.open(QIODevice::ReadOnly)) {
        ui::Aviso(QStringLiteral("Não foi possível ler o arquivo do logo: ") + arquivoLogo_);
        return;
      }
      bytes = f.readAll();
    }
    // The city goes to company 1 and not to the posted row, so its values are taken from the
    // record for the second update.
    const QVariant cidade = qrRevenda->FieldByName(QStringLiteral("revenda_id_cidade")).Value();
    const QVariant nomeCidade = qrRevenda->FieldByName(QStringLiteral("revenda_cidade")).Value();
    db::Connection& c = frmmenu().Conexao();
    // Covers the post to the session company's row and the update of company 1; commit comes after
    // both, so a failure in the second doesn't leave the first saved alone.
    db::TransactionScope tx(c);
    qrRevenda->Post();
    const QString cidades = QStringLiteral("revenda_id_cidade = :revenda_id_cidade, revenda_cidade = :revenda_cidade");
    if (estadoLogo_ == Logo::Gravado) {
      // The stored logo stays as it is.
      ExecutarSQLParametros(c, QStringLiteral("UPDATE EMPRESAS SET ") + cidades + QStringLiteral(" WHERE EMP_001 = 1"),
                            {cidade, nomeCidade});
    } else {
      // Removido passes an invalid QVariant, which clears the column. The values below follow the
      // order of the placeholders: logo, city code, city name.
      const QVariant logo = estadoLogo_ == Logo::Arquivo ? QVariant(bytes) : QVariant();
      ExecutarSQLParametros(c, QStringLiteral("UPDATE EMPRESAS SET REVENDA_LOGO = :REV, ") + cidades +
                                   QStringLiteral(" WHERE EMP_001 = 1"),
                            {logo, cidade, nomeCidade});
    }
    tx.commit();
  }
  Tag = 1;
  Close();
}

void TfrmConfiguracaoRevenda::btCancelarClick() {
  qrRevenda->Cancel();
  Close();
}

void AbrirConfiguracaoRevenda(QWidget* owner) {
  int identificado = 0;
  // The identification comes before the form is created, so a refusal never shows the data.
  if (!IdentificarUsuario(QStringLiteral("b_acesso_configuracao"), identificado)) ui::Abort();
  auto f = CriarFormulario(QStringLiteral("TfrmConfiguracaoRevenda"), owner, {-1});
  ExibirModal(*f);
}
