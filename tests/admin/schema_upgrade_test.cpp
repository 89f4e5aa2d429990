// The upgrade path on databases that hold only the base schema: from nothing
// to the last version, gaps, failures and resumption, two terminals at once.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "BancoBase.h"
#include "admin/SchemaUpgrade.h"
#include "shell/Settings.h"

namespace {

using kvtest::intervalo;

class SchemaUpgradeTest : public kvtest::BancoBaseTest {
 protected:
  bool existeColuna(const char* tabela, const char* coluna) {
    return inteiro(QStringLiteral("select count(*) from information_schema.columns where table_schema = 'public' "
                                  "and table_name = '%1' and column_name = '%2'")
                       .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna))) == 1;
  }
  // The upgrade's lock is free: another session can take it.
  bool bloqueioLivre() {
    auto outra = banco().connect();
    auto r = outra->exec(QStringLiteral("select pg_try_advisory_lock($1)"), {QVariant(CHAVE_BLOQUEIO_ATUALIZACAO)});
    return r->value(0, 0).toBool();
  }
};

TEST_F(SchemaUpgradeTest, BaseDatabaseReachesTheLastVersionWithEveryObject) {
  ASSERT_EQ(inteiro(QStringLiteral("select count(*) from versao")), 0);
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));

  // Tables, sequence, functions and indexes the versions create (the guarded
  // steps whose constraints the base schema lacks fail quietly on the way:
  // versions 19, 67, 69, 76, 83, 90, 111).
  const char* const objetos[] = {"vendadesconto",
                                 "vendatouchpai",
                                 "pacote",
                                 "pacote_produtos",
                                 "materiais_pacotes",
                                 "clientes_enderecos",
                                 "pgtos_ifood",
                                 "pgtos_ifood_ligacao",
                                 "icms_partilha",
                                 "suprimento",
                                 "sangria",
                                 "nfce_inutilizacao",
                                 "historico_transf_mesas",
                                 "historico_transf_item",
                                 "cancelamentos",
                                 "cancelamentos_item",
                                 "vales",
                                 "kit",
                                 "kit_funcoes",
                                 "kit_produtos",
                                 "historico_comissao",
                                 "historico_estoque",
                                 "terminal",
                                 "log_script",
                                 "promocoes",
                                 "promocoes_item",
                                 "materiais_promo",
                                 "chamadas",
                                 "materiais_opcional",
                                 "log_estorno_fechamento",
                                 "materiais_producao",
                                 "eventos_comandaweb",
                                 "motivo_cancelamento",
                                 "guia_consumo",
                                 "ramo_atividade",
                                 "eventos_whats",
                                 "seq_venda_id",
                                 "idx_mat003",
                                 "idx_vendaitem_emp_ven",
                                 "idx_mesa_venda",
                                 "idx_historico_estoque_data"};
  for (const char* o : objetos)
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pg_class where relname = '%1'").arg(QString::fromLatin1(o))),
              1)
        << o;
  for (const char* f : {"remove_acentos", "fn_total_itens_comissao", "fn_percentual_comissao"})
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pg_proc where proname = '%1'").arg(QString::fromLatin1(f))),
              1)
        << f;
  EXPECT_TRUE(existeColuna("vendaitem", "id_vendaitem"));
  EXPECT_TRUE(existeColuna("encerravendaitem", "id_encerravendaitem"));
  EXPECT_TRUE(existeColuna("usuarios", "comissao_guia"));
  EXPECT_FALSE(existeColuna("formapgto", "tipo_cortesia"));  // added by 97, dropped by 98
  EXPECT_TRUE(bloqueioLivre());

  // A second start finds nothing to do.
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
}

TEST_F(SchemaUpgradeTest, MissingVersionTableIsCreatedBeforeReading) {
  conn().exec(QStringLiteral("drop table versao"));
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
}

TEST_F(SchemaUpgradeTest, MissingVersionBelowTheNextOneIsFilledFirst) {
  ExecutaVersaoBanco(conn(), 120);  // a database that stopped at 120
  ASSERT_EQ(versoes(), intervalo(120));
  ASSERT_FALSE(existeColuna("empresas", "telefone_proprietario"));  // version 125
  conn().exec(QStringLiteral("delete from versao where versao_bd = 57"));
  conn().exec(QStringLiteral("alter table caixaitem drop column diasrepasse"));

  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
  EXPECT_TRUE(existeColuna("caixaitem", "diasrepasse"));
  // 121 to 134 ran once: their unguarded seed rows went in once.
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from ramo_atividade")), 15);
  EXPECT_EQ(inteiro(QStringLiteral("select count(*) from categoria where cat_002 = 'DESCONHECIDO'")), 1);
}

TEST_F(SchemaUpgradeTest, DatabaseAtTheLastVersionIsLeftAloneEvenWithAGap) {
  AtualizaBancoDados();
  conn().exec(QStringLiteral("delete from versao where versao_bd = 57"));
  conn().exec(QStringLiteral("alter table caixaitem drop column diasrepasse"));

  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL, {57}));
  EXPECT_FALSE(existeColuna("caixaitem", "diasrepasse"));
}

TEST_F(SchemaUpgradeTest, FailingUnguardedStepLeavesItsVersionUnrecordedAndTheNextStartResumes) {
  // A view on caixaitem.observacao makes the first step of version 101 (its
  // widening) fail.
  conn().exec(QStringLiteral("create view v_observacao_caixa as select observacao from caixaitem"));
  try {
    AtualizaBancoDados();
    FAIL() << "the upgrade went through";
  } catch (const db::Error& e) {
    EXPECT_FALSE(e.sqlState().isEmpty()) << e.what();
  }
  EXPECT_EQ(versoes(), intervalo(100));
  EXPECT_FALSE(existeColuna("venda", "data_chamada_painel"));  // the rest of 101 did not run
  EXPECT_FALSE(existeColuna("formapgto", "bandeira_index"));   // nor any later version
  EXPECT_TRUE(bloqueioLivre());

  conn().exec(QStringLiteral("drop view v_observacao_caixa"));
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
  EXPECT_EQ(inteiro(QStringLiteral("select character_maximum_length from information_schema.columns "
                                   "where table_name = 'caixaitem' and column_name = 'observacao'")),
            3000);
}

TEST_F(SchemaUpgradeTest, AVersionThatFailsMidwayLeavesNothingOfItselfAndRunsAgainWhole) {
  // Version 66 adds sangria.cancelado and suprimento.cancelado, then sets
  // them: a trigger makes its third step (the update of sangria) fail.
  ExecutaVersaoBanco(conn(), 65);
  conn().execScript(QStringLiteral(
      "create function kv_recusa() returns trigger language plpgsql as "
      "$$ begin raise exception 'recusado'; end $$;"
      "create trigger kv_recusa before update on sangria for each statement execute function kv_recusa();"));
  try {
    AtualizaBancoDados();
    FAIL() << "the upgrade went through";
  } catch (const db::Error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("recusado"))) << e.what();
  }
  EXPECT_EQ(versoes(), intervalo(65));  // the versions before it stay
  EXPECT_FALSE(existeColuna("sangria", "cancelado"));  // added by 66, undone with it
  EXPECT_FALSE(existeColuna("suprimento", "cancelado"));
  EXPECT_FALSE(existeColuna("caixa", "turno"));  // 67 and later never ran
  EXPECT_TRUE(existeColuna("empresas", "des_aber_auto"));  // 61 to 65 are in
  EXPECT_TRUE(bloqueioLivre());
  EXPECT_FALSE(conn().InTransaction());

  conn().execScript(QStringLiteral("drop trigger kv_recusa on sangria"));
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
  EXPECT_TRUE(existeColuna("sangria", "cancelado"));
  EXPECT_TRUE(existeColuna("suprimento", "cancelado"));
}

TEST_F(SchemaUpgradeTest, SettingsWrittenBeforeAFailedVersionAreWrittenAgainTheSame) {
  // Version 92 writes NFCE_CONFIG_TERMINAL into the terminal settings; its
  // VERSAO row is refused once.
  conn().execScript(QStringLiteral(
      "create function kv_recusa() returns trigger language plpgsql as "
      "$$ begin if new.versao_bd = 92 then raise exception 'recusado'; end if; return new; end $$;"
      "create trigger kv_recusa before insert on versao for each row execute function kv_recusa();"));
  const auto valor = [] { return LerConfiguracaoTexto(QStringLiteral("NFCE_CONFIG_TERMINAL"), QString(), QStringLiteral("?")); };
  EXPECT_THROW(AtualizaBancoDados(), db::Error);
  EXPECT_EQ(versoes(), intervalo(91));
  EXPECT_EQ(valor(), QStringLiteral("0"));  // written outside the transaction that failed
  conn().execScript(QStringLiteral("drop trigger kv_recusa on versao"));
  AtualizaBancoDados();
  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
  EXPECT_EQ(valor(), QStringLiteral("0"));
}

TEST_F(SchemaUpgradeTest, TwoUpgradesAtTheSameMomentRecordEachVersionOnce) {
  auto c1 = banco().connect();
  auto c2 = banco().connect();
  std::latch partida(2);
  std::exception_ptr erros[2];
  std::string mensagens[2];
  auto correr = [&](db::Connection* c, int i) {
    partida.arrive_and_wait();
    try {
      AtualizaBancoDados(*c);
    } catch (const std::exception& e) {
      mensagens[i] = e.what();
      erros[i] = std::current_exception();
    }
  };
  std::thread t1(correr, c1.get(), 0);
  std::thread t2(correr, c2.get(), 1);
  t1.join();
  t2.join();
  EXPECT_FALSE(erros[0]) << mensagens[0];
  EXPECT_FALSE(erros[1]) << mensagens[1];

  EXPECT_EQ(versoes(), intervalo(VERSAO_BANCO_ATUAL));
  struct Semente {
    const char* sql;
    long long esperado;
  } sementes[] = {
      {"select count(*) from formapgto where for_002 = 'SALDO DEVOLUCAO'", 1},
      {"select count(*) from formapgto where for_002 = 'NAO IDENTIFICADA'", 1},
      {"select count(*) from clientes where cli_001 = 0", 1},
      {"select count(*) from icms_partilha", 104},
      {"select count(*) from conta", 18},
      {"select count(*) from ramo_atividade", 15},
      {"select count(*) from categoria where cat_002 = 'DESCONHECIDO'", 1},
  };
  for (const Semente& s : sementes) EXPECT_EQ(inteiro(QString::fromLatin1(s.sql)), s.esperado) << s.sql;
  EXPECT_TRUE(bloqueioLivre());
}

}  // namespace
