/*
 * Supplies the configuration for the couriers' and guides' record form and list: columns, role
 * flags, layout and SQL, while the bases from catalog/Usuarios.h run the editing, saving and
 * filtering. The record form's two index combos are not bound to the dataset, so their values
 * travel by hand: out of the row in passoEdicao and back into it in prepararGravacao. The list
 * hands the code of the current row to AbrirCadastro, with the record form's class name kept by
 * the base.
 */
#include "catalog/UsuariosTerceiros.h"

#include "shell/forms/Teclas.h"

namespace {

// Both the record form's role combo and the list's filter combo take these texts. The list's SQL
// spells the same words again as literals, so a renaming has to touch both.
const QString kEntregador = QStringLiteral("Entregador");
const QString kGuia = QStringLiteral("Guia");

// A column named here is both read by the form's select and written by its save. usu_001 stays out
// because the insert computes the code itself; the select adds it by hand.
const QStringList kColunas = {
    QStringLiteral("usu_002"),      QStringLiteral("sit_001"),         QStringLiteral("celular"),
    QStringLiteral("b_funcao_entregador"), QStringLiteral("b_guia"), QStringLiteral("tipo_comissionamento"),
    QStringLiteral("comissao_guia"), QStringLiteral("tipo_chave_pix"), QStringLiteral("chave_pix"),
    QStringLiteral("cpf"),
};

// The combo's entry of an index column: an empty value selects the first.
void selecionar(QComboBox* combo, const db::Field& f) {
  // With four entries, index 3 selects the last, while 4, a negative number or a null selects
  // entry 0. The next save then stores the entry shown.
  const int i = f.IsNull() ? 0 : f.AsInteger();
  combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : 0);
}

}  // namespace

// The lists run in parallel: the first entry stands for the first flag. Both flags are also in the
// list of roles to clear, so choosing "Guia" sets b_guia and clears b_funcao_entregador.
TfrmDetalheUsuariosTerceiros::TfrmDetalheUsuariosTerceiros(QWidget* owner, int id_usuario)
    : TfrmModeloCadastroUsuario(owner, {kEntregador, kGuia},
                                {QStringLiteral("b_funcao_entregador"), QStringLiteral("b_guia")},
                                {QStringLiteral("b_funcao_entregador"), QStringLiteral("b_guia")}) {
  setCaption(QStringLiteral("Usuários - Terceiros"));
  setTitulo(QStringLiteral("Cadastro Terceiros"));
  resize(620, 380);
  qrCadastro->SQL.setText(QStringLiteral("select usu_001, ") + kColunas.join(QStringLiteral(", ")) +
                          QStringLiteral(" from usuarios where usu_001 = :id_usuario"));
  DefinirColunasGravadas(kColunas);
  DefinirCampo(QStringLiteral("usu_001"), QStringLiteral("ID"), true, QString(), true);
  DefinirCampo(QStringLiteral("usu_002"), QStringLiteral("Nome"), true);
  DefinirCampo(QStringLiteral("sit_001"), QStringLiteral("Ativo"), true);
  DefinirCampo(QStringLiteral("comissao_guia"), QStringLiteral("Comissão Guia"), false, QStringLiteral("0.00 %"));

  using dbui::DBEdit;
  edCodigo = AdicionarCampo<DBEdit>(QStringLiteral("ID"), QStringLiteral("usu_001"), 0, 0);
  ckAtivo = AdicionarCampo<dbui::DBCheckBox>(QString(), QStringLiteral("sit_001"), 0, 1);
  ckAtivo->setText(QStringLiteral("Ativo"));
  ckAtivo->setValues(4, 3);
  edNome = AdicionarCampo<DBEdit>(QStringLiteral("Nome"), QStringLiteral("usu_002"), 1, 0, 2);
  edNome->setValidator(ValidadorMaiusculas(edNome));
  edCelular = AdicionarCampo<DBEdit>(QStringLiteral("Celular"), QStringLiteral("celular"), 2, 0);
  // This combo stays empty here because the base's edit step fills it from the entries given to
  // the constructor. Like ckAtivo and edNome, it is a base member that is null until assigned.
  cbFuncoes = new QComboBox;
  cbFuncoes->setObjectName(QStringLiteral("cbFuncoes"));
  colocarCampo(cbFuncoes, QStringLiteral("Funções"), 2, 1, 1);
  cbTipoComissionamento = new QComboBox;
  // The position is what gets stored, 0 for "Padrão" and 1 for "Personalizado", so reordering the
  // entries would change the meaning of saved rows. The Pix key combo below follows the same rule.
  cbTipoComissionamento->addItems({QStringLiteral("Padrão"), QStringLiteral("Personalizado")});
  colocarCampo(cbTipoComissionamento, QStringLiteral("Tipo Comissionamento"), 3, 0, 1);
  edComissaoGuia = AdicionarCampo<DBEdit>(QStringLiteral("Comissão Guia"), QStringLiteral("comissao_guia"), 3, 1);
  cbTipoChavePix = new QComboBox;
  cbTipoChavePix->addItems(
      {QStringLiteral("Cpf / CNPJ"), QStringLiteral("E-mail"), QStringLiteral("Celular"), QStringLiteral("Aleatória")});
  colocarCampo(cbTipoChavePix, QStringLiteral("Tipo Chave Pix"), 4, 0, 1);
  edChavePix = AdicionarCampo<DBEdit>(QStringLiteral("Chave Pix"), QStringLiteral("chave_pix"), 4, 1);
  edChavePix->setValidator(ValidadorMaiusculas(edChavePix));
  edCpf = AdicionarCampo<DBEdit>(QStringLiteral("CPF"), QStringLiteral("cpf"), 5, 0);
  gradeDados->setColumnStretch(0, 1);
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(6, 1);

  Create(QStringLiteral("id_usuario"), QStringLiteral("sit_001"), id_usuario, true, true, true, QString(), 0, true);
}

void TfrmDetalheUsuariosTerceiros::FormShow() {
  TfrmModeloCadastroUsuario::FormShow();
  btEditarClick();
}

void TfrmDetalheUsuariosTerceiros::passoEdicao() {
  selecionar(cbTipoComissionamento, qrCadastro->FieldByName(QStringLiteral("tipo_comissionamento")));
  selecionar(cbTipoChavePix, qrCadastro->FieldByName(QStringLiteral("tipo_chave_pix")));
}

// Runs ahead of the checks and the post, so the indexes are in the row when it is written. A
// column that was null comes back as 0.
void TfrmDetalheUsuariosTerceiros::prepararGravacao() {
  qrCadastro->FieldByName(QStringLiteral("tipo_comissionamento")).setAsInteger(cbTipoComissionamento->currentIndex());
  qrCadastro->FieldByName(QStringLiteral("tipo_chave_pix")).setAsInteger(cbTipoChavePix->currentIndex());
}

// ================================================================ the list

TfrmConsultaUsuariosTerceiros::TfrmConsultaUsuariosTerceiros(QWidget* owner)
    : TfrmConsultaUsuariosBase(
          owner,
          QStringLiteral("select * from (select usu_001, usu_002, cast(fn_situacoes(sit_001) as varchar(100)) as status,"
                         " cast(case when b_funcao_entregador then 'Entregador' when b_guia then 'Guia' end"
                         " as varchar(15)) as funcoes, celular, sit_001, b_funcao_entregador, b_guia from usuarios)"
                         " usuarios"),
          {0, 1, 2, 3, 4}, {0, 1, 4},
          {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Status "), QStringLiteral("Função"),
           QStringLiteral("Celular")},
          QStringLiteral(" usu_002 <> 'ADM' "),
          {{QStringLiteral("Todos"), QStringLiteral(" and ((b_funcao_entregador = True) or (b_guia = True))")},
           {kEntregador, QStringLiteral(" and (b_funcao_entregador = True)")},
           {kGuia, QStringLiteral(" and (b_guia = True)")}},
          QStringLiteral("TfrmDetalheUsuariosTerceiros")) {
  // In the select above, a row with both flags reads "Entregador", yet either role filter finds
  // it. The inner select lets the conditions name computed columns such as funcoes.
  setCaption(QStringLiteral("Usuários - Terceiros"));
}

void TfrmConsultaUsuariosTerceiros::btAbrirRegistroClick() {
  // Without a row there is no code to open, and 0 would mean a new row to the record form.
  if (!TemRegistros()) return;
  AbrirCadastro(formularioCadastro_, qrConsulta->FieldByName(QStringLiteral("usu_001")).AsInteger());
}
