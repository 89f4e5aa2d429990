// The delivery addresses: the chooser's rows, texts and results, the editor's
// refusals, saves and "Confirmar" rule, the postal-code lookup against a local
// stand-in of the web service, and the district list.
#include "catalog/RegistroFormularios.h"
#include "delivery/BuscaClienteDelivery.h"
#include "delivery/EnderecosDelivery.h"
#include "delivery_apoio.h"
#include "shell/Settings.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmModeloCadastroSimples.h"
#include "support/ServidorHttpLocal.h"

namespace kvtest {
namespace {

// Customer 1 has a full main address and two further ones, 11 without a number and 12 complete;
// customer 2 has nothing but a street. The pair covers both the longest and the shortest texts and
// lists.
class EnderecosTest : public DeliveryFixture {
 protected:
  void SetUp() override {
    DeliveryFixture::SetUp();
    // District key 2 exists in both companies, so a lookup that ignored the company could bring up
    // the wrong name. The sequence is set to 100 so that new addresses start at 101, clear of the
    // keys 11 and 12 given by hand.
    ExecutaSQLTexto(QStringLiteral(
        "insert into bairro (bai_001, emp_001, bai_002, bai_003, sit_001) values (1, 1, 'CENTRO', 5, 4),"
        " (2, 1, 'JARDIM SÃO PAULO', 7, 4), (3, 1, 'VILA NOVA', 6, 3), (2, 2, 'DE OUTRA EMPRESA', 9, 4);"
        "insert into clientes (cli_001, emp_001, cli_002, cep_004, cli_008, cep_003, cli_009, cli_007, sit_001) values"
        " (1, 1, 'MARIA', 'RUA A', '10', 'CENTRO', 'CASA 2', 'PERTO DO MERCADO', 4),"
        " (2, 1, 'JOSE', 'RUA SEM NUMERO', null, null, null, null, 4);"
        "insert into clientes_enderecos (id, cliente, endereco, numero, bairro, complemento, referencia) values"
        " (11, 1, 'RUA X', null, 2, null, null), (12, 1, 'RUA Y', '5', 1, 'APTO 2', 'PERTO DA PRAÇA');"
        "select setval(pg_get_serial_sequence('clientes_enderecos', 'id'), 100);"));
  }

  static QStringList linhas(TfrmSelecionaEndereco& f) {
    QStringList r;
    auto& t = *f.cdsEnderecos;
    // Reading the rows moves the cursor, and the tests go on to check which row is highlighted, so
    // the position is kept here and restored after the loop.
    const int atual = t.RecNo();
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName(QStringLiteral("ID")).AsString() + QLatin1Char('|') +
               t.FieldByName(QStringLiteral("ENDERECO")).AsString();
    t.setRecNo(atual);
    return r;
  }

  // Fills in what the caller of the chooser would set, and does so before FormShow, which works
  // from these fields. The preset is the key to highlight: -1 for pickup, 0 for the main address,
  // otherwise an id from clientes_enderecos.
  std::unique_ptr<TfrmSelecionaEndereco> chooser(int cliente, int preset) {
    auto f = std::make_unique<TfrmSelecionaEndereco>(nullptr);
    f->FPkCliente = cliente;
    f->FEnderecoPadrao = TextoEnderecoPrincipalCliente(cliente);
    f->FPkClienteEndereco = preset;
    f->setNomeCliente(QStringLiteral("MARIA"));
    f->FormShow();
    return f;
  }

  int contar(const QString& sql) {
    int n = 0;
    BuscarInteiro(n, sql);
    return n;
  }
};

// A part that is missing takes its separator with it: the number brings a comma, the district " -
// ", and the complement and the reference " |". So "RUA" with just a reference gives "RUA |REF",
// and an unknown customer gives an empty text.
TEST_F(EnderecosTest, TheAddressTexts) {
  EXPECT_EQ(TextoEnderecoPrincipalCliente(1), QStringLiteral("RUA A,10 - CENTRO |CASA 2 |PERTO DO MERCADO"));
  EXPECT_EQ(TextoEnderecoPrincipalCliente(2), QStringLiteral("RUA SEM NUMERO"));
  EXPECT_EQ(TextoEnderecoPrincipalCliente(99), QString());
  EXPECT_EQ(TextoEnderecoEntrega(QStringLiteral("RUA"), QString(), QString(), QString(), QStringLiteral("REF")),
            QStringLiteral("RUA |REF"));
}

TEST_F(EnderecosTest, TheChooserListsPickupMainAndFurtherAddresses) {
  // Without further addresses: exactly pickup and the main address.
  auto sem = chooser(2, -1);
  EXPECT_EQ(linhas(*sem), (QStringList{QStringLiteral("-1|RETIRADA NO BALCÃO"), QStringLiteral("0|RUA SEM NUMERO")}));
  EXPECT_EQ(sem->windowTitle(), QStringLiteral("Dados Endereco"));
  EXPECT_EQ(sem->Label6->text(), QStringLiteral("Selecionar Endereço"));

  auto f = chooser(1, 12);
  // Pickup comes first, then the main address, then the further ones by key. Row 11 has no number
  // and therefore no comma, and its district is the one company 1 has under key 2.
  EXPECT_EQ(linhas(*f), (QStringList{QStringLiteral("-1|RETIRADA NO BALCÃO"),
                                      QStringLiteral("0|RUA A,10 - CENTRO |CASA 2 |PERTO DO MERCADO"),
                                      QStringLiteral("11|RUA X - JARDIM SÃO PAULO"),
                                      QStringLiteral("12|RUA Y,5 - CENTRO |APTO 2 |PERTO DA PRAÇA")}));
  // The preset key is highlighted; "Confirmar" gives the highlighted key.
  EXPECT_EQ(f->cdsEnderecos->FieldByName(QStringLiteral("ID")).AsInteger(), 12);
  // Moves the highlight away from the preset 12 to the pickup row, so the result -1 shows that the
  // confirm reads the current row and not the preset.
  f->cdsEnderecos->First();
  f->btConfirmarClick();
  EXPECT_TRUE(f->FSelecionouEndereco);
  EXPECT_EQ(f->FPkClienteEndereco, -1);
  EXPECT_TRUE(f->Fechado());

  // "Cancelar" and Esc close without a choice.
  auto c = chooser(1, 0);
  c->btCancelarClick();
  EXPECT_FALSE(c->FSelecionouEndereco);
  auto e = chooser(1, 0);
  int esc = Qt::Key_Escape;
  e->FormKeyDown(esc, Qt::NoModifier);
  EXPECT_TRUE(e->Fechado());
  EXPECT_FALSE(e->FSelecionouEndereco);
}

TEST_F(EnderecosTest, AlterarEditsTheAddressesAndRefillsTheChooser) {
  ScriptedDialogs d;
  auto f = chooser(1, 0);
  // The script has to be in place before the click, because btAlterarClick returns only after the
  // editor has closed; the lambda plays the user while the editor is open.
  ModalScript modal([this](QDialog& dlg) {
    auto& ed = dynamic_cast<TfrmClienteEnderecos&>(dlg);
    EXPECT_EQ(ed.lbCliente->text(), QStringLiteral("CLIENTE: MARIA"));
    EXPECT_EQ(ed.qrEnderecos->RecordCount(), 2);
    // A new address, then the user picks the new row and confirms.
    ed.edEndereco->setText(QStringLiteral("AV NOVA"));
    ed.edNumero->setText(QStringLiteral("77"));
    ed.FIdBairro = 1;
    ed.btSalvarClick();
    // The save has already read the list again, so the new row can be found by its street. The
    // double click is what makes it the chosen address; the confirm would refuse without it.
    EXPECT_TRUE(ed.qrEnderecos->Locate(QStringLiteral("endereco"), QStringLiteral("AV NOVA")));
    ed.cxGridEnderecosDblClick();
    // The main address changed meanwhile (through the customer form).
    ExecutaSQLTexto(QStringLiteral("update clientes set cli_008 = '11' where cli_001 = 1"));
    ed.btConfirmarClick();
    return 1;
  });
  f->btAlterarClick();
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TfrmClienteEnderecos")});
  const int novo = contar(QStringLiteral("select id from clientes_enderecos where endereco = 'AV NOVA'"));
  EXPECT_GT(novo, 100);
  const QStringList l = linhas(*f);
  // Five rows: pickup, the main address, 11, 12 and the new one. The assertion stops the test here
  // because the next lines index into the list.
  ASSERT_EQ(l.size(), 5);
  EXPECT_EQ(l[1], QStringLiteral("0|RUA A,11 - CENTRO |CASA 2 |PERTO DO MERCADO"));
  EXPECT_EQ(l[4], QStringLiteral("%1|AV NOVA,77 - CENTRO").arg(novo));
  // The editor's choice is highlighted.
  EXPECT_EQ(f->cdsEnderecos->FieldByName(QStringLiteral("ID")).AsInteger(), novo);
}

TEST_F(EnderecosTest, TheEditorRefusesIncompleteAddressesAndConfirmsOnlyAPickedOne) {
  // The editor takes its city and state from the company's own city, so the company is given one
  // that can be followed through to SP.
  ExecutaSQLTexto(QStringLiteral("insert into cidades (cid_001, cid_002, est_001) values (900, 'CAMPINAS', 900);"
                                 "insert into estados (est_001, est_003) values (900, 'SP');"
                                 "update empresas set cid_001 = 900 where emp_001 = 1;"));
  ScriptedDialogs d;
  // The same form is used to the end of the test, so each step starts from the fields and the
  // selection the previous one left.
  TfrmClienteEnderecos f(nullptr, 1, QStringLiteral("CLIENTE: MARIA"));
  f.FormShow();
  EXPECT_EQ(f.edCidade->text(), QStringLiteral("CAMPINAS"));
  EXPECT_EQ(f.edUf->text(), QStringLiteral("SP"));
  EXPECT_EQ(f.qrEnderecos->RecordCount(), 2);
  const int antes = contar(QStringLiteral("select count(*) from clientes_enderecos"));

  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo ENDEREÇO é obrigatório, verifique..."));
  // Blanks alone count as an empty street. A valid district is set, so the refusal can come from
  // the street only; the second attempt turns this round, with -1 standing for no district chosen.
  f.edEndereco->setText(QStringLiteral("   "));
  f.FIdBairro = 1;
  f.btSalvarClick();
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("O campo BAIRRO é obrigatório, verifique..."));
  f.edEndereco->setText(QStringLiteral("RUA NOVA"));
  f.FIdBairro = -1;
  f.btSalvarClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes_enderecos")), antes);

  // Saved (Enter in the reference box saves too), then the fields are cleared.
  f.FIdBairro = 2;
  f.edNumero->setText(QStringLiteral("8"));
  f.edReferencia->setText(QStringLiteral("FUNDOS"));
  f.edReferenciaKeyEnter();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes_enderecos where cliente = 1 and endereco = 'RUA NOVA'"
                                  " and numero = '8' and bairro = 2 and referencia = 'FUNDOS' and cidade = 'CAMPINAS'"
                                  " and uf = 'SP'")),
            1);
  EXPECT_EQ(f.qrEnderecos->RecordCount(), 3);
  // The save clears the selection as well as the boxes, which is why the confirm that follows
  // finds nothing picked.
  EXPECT_EQ(f.FIdEnderecoSelecionado, -1);
  EXPECT_EQ(f.FIdBairro, -1);
  EXPECT_TRUE(f.edEndereco->text().isEmpty());
  // Confirming right after the save: nothing is picked.
  d.expectMessage(QStringLiteral("Atenção"), QStringLiteral("Não foi selecionado nenhum endereço, verifique..."));
  f.btConfirmarClick();
  EXPECT_FALSE(f.Fechado());

  // A double click loads the row; saving it again updates it in place.
  ASSERT_TRUE(f.qrEnderecos->Locate(QStringLiteral("id"), 11));
  f.cxGridEnderecosDblClick();
  EXPECT_EQ(f.FIdEnderecoSelecionado, 11);
  EXPECT_EQ(f.FIdBairro, 2);
  EXPECT_EQ(f.edBairro->text(), QStringLiteral("JARDIM SÃO PAULO"));
  f.edNumero->setText(QStringLiteral("99"));
  f.btSalvarClick();
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes_enderecos where id = 11 and numero = '99'")), 1);
  // Two saves but one row more than at the start: the second one went to row 11 because the double
  // click had set its key.
  EXPECT_EQ(contar(QStringLiteral("select count(*) from clientes_enderecos")), antes + 1);
  ASSERT_TRUE(f.qrEnderecos->Locate(QStringLiteral("id"), 12));
  f.cxGridEnderecosDblClick();
  f.btConfirmarClick();
  EXPECT_TRUE(f.Fechado());
  EXPECT_EQ(f.FIdEnderecoSelecionado, 12);
}

TEST_F(EnderecosTest, ThePostalCodeLookupFoundUnknownAndUnreachable) {
  ServidorHttpLocal servidor;
  // Stores the base address of the service; the lookup adds the page and its parameters, as the
  // request path checked further down shows.
  GravarConfiguracaoTexto(QString::fromLatin1(TVUVeCEP::CHAVE_URL), servidor.endereco() + QStringLiteral("/"));
  // The service sends the kind of street and its name apart and in mixed case; the form is
  // expected to join them in capitals, "Rua" and "das Flores" becoming RUA DAS FLORES.
  const auto resposta = [](const char* bairro) {
    return QString::fromUtf8(R"({"resultado":"1","uf":"sp","cidade":"São Paulo","bairro":"%1",)"
                             R"("tipo_logradouro":"Rua","logradouro":"das Flores"})")
        .arg(QString::fromUtf8(bairro))
        .toUtf8();
  };
  struct Caso {
    const char* nome;
    QByteArray corpo;
    int status;
    QString endereco, cidade, uf, bairro;
    int idBairro;
  } casos[] = {
      // Compared with the stored name without accents: found with or without them stored.
      {"bairro sem acento", resposta("Jardim Sao Paulo"), 200, QStringLiteral("RUA DAS FLORES"),
       QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("JARDIM SÃO PAULO"), 2},
      {"bairro em minúsculas", resposta("centro"), 200, QStringLiteral("RUA DAS FLORES"), QStringLiteral("SÃO PAULO"),
       QStringLiteral("SP"), QStringLiteral("CENTRO"), 1},
      // A returned name with accents finds none: the district stays as it was.
      {"bairro com acento", resposta("Jardim São Paulo"), 200, QStringLiteral("RUA DAS FLORES"),
       QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("ANTES"), 3},
      {"desconhecido", QByteArray(R"({"resultado":"0","resultado_txt":"cep não encontrado"})"), 200,
       QStringLiteral("ANTIGA"), QStringLiteral("CAMPINAS"), QStringLiteral("MG"), QStringLiteral("ANTES"), 3},
  };
  ScriptedDialogs d;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    servidor.responder(c.status, c.corpo);
    TfrmClienteEnderecos f(nullptr, 1);
    f.FormShow();
    f.edEndereco->setText(QStringLiteral("ANTIGA"));
    f.edCidade->setText(QStringLiteral("CAMPINAS"));
    f.edUf->setText(QStringLiteral("MG"));
    f.edBairro->setText(QStringLiteral("ANTES"));
    // All the boxes hold old values before the lookup, so a field the reply did not touch can be
    // told from one it filled. ANTES with key 3 means that the district was left alone.
    f.FIdBairro = 3;
    f.edCep->setText(QStringLiteral("01310100"));
    f.edCepKeyEnter();
    EXPECT_EQ(f.edEndereco->text(), c.endereco);
    EXPECT_EQ(f.edCidade->text(), c.cidade);
    EXPECT_EQ(f.edUf->text(), c.uf);
    EXPECT_EQ(f.edBairro->text(), c.bairro);
    EXPECT_EQ(f.FIdBairro, c.idBairro);
  }
  ASSERT_EQ(servidor.pedidos().size(), 4u);
  EXPECT_EQ(servidor.pedidos()[0].caminho, QByteArray("/web_cep.php?cep=01310100&formato=json"));

  // A service nobody answers at: nothing is filled, nothing is shown.
  QString fechado;
  {
    // This server exists to obtain a local address and is destroyed at the end of the block, which
    // leaves an address where nobody listens.
    ServidorHttpLocal outro;
    fechado = outro.endereco();
  }
  GravarConfiguracaoTexto(QString::fromLatin1(TVUVeCEP::CHAVE_URL), fechado + QStringLiteral("/"));
  TfrmClienteEnderecos f(nullptr, 1);
  f.FormShow();
  f.edEndereco->setText(QStringLiteral("ANTIGA"));
  f.edCep->setText(QStringLiteral("01310100"));
  // Leaving the box starts the lookup just as Enter does. The failure shows in UltimoErro, while
  // the street keeps its old text.
  f.edCepExit();
  EXPECT_EQ(f.edEndereco->text(), QStringLiteral("ANTIGA"));
  EXPECT_FALSE(f.VUVeCEP1.UltimoErro.isEmpty());
  // A blank postal code asks nothing.
  f.edCep->clear();
  f.edCepKeyEnter();
  EXPECT_EQ(servidor.pedidos().size(), 4u);
}

TEST_F(EnderecosTest, TheDistrictListShowsTheCompanysDistrictsAndOpensTheRecordForm) {
  RegistrarFormulariosCatalogo();
  ScriptedDialogs d;
  auto f = CriarFormulario(QStringLiteral("TfrmConsBairro"), nullptr);
  auto& lista = dynamic_cast<TfrmConsBairro&>(*f);
  lista.FormShow();
  EXPECT_EQ(lista.Label6->text(), QStringLiteral("Cadastro de Bairro"));
  // The three districts of company 1 are listed, including VILA NOVA, which has state 3 unlike the
  // others; the district of company 2 is left out.
  EXPECT_EQ(lista.qrConsulta->RecordCount(), 3);
  ASSERT_TRUE(lista.qrConsulta->Locate(QStringLiteral("bai_001"), 3));
  EXPECT_EQ(lista.qrConsulta->FieldByName(QStringLiteral("bai_002")).AsString(), QStringLiteral("VILA NOVA"));
  QList<int> abertos;
  // Runs for both openings and notes the key each record form stands on. The first must be 3, the
  // row located above; the key of the new record is not compared.
  ModalScript modal([&](QDialog& dlg) {
    auto& b = dynamic_cast<TfrmModeloCadastroSimples&>(dlg);
    abertos << b.qrCadastro->FieldByName(QStringLiteral("bai_001")).AsInteger();
    return 0;
  });
  lista.btAbrirRegistroClick();
  lista.btNovoClick();
  EXPECT_EQ(modal.shown(), (QStringList{QStringLiteral("TfrmDetalheBairro"), QStringLiteral("TfrmDetalheBairro")}));
  EXPECT_EQ(abertos.value(0), 3);
}

}  // namespace
}  // namespace kvtest
