#pragma once
// Support for the tests of the utility routines, the sale routines and the
// receipt blocks: a scripted operating system, the columns those routines read
// and a QApplication for the tests that create widgets.
#include <unistd.h>

#include <QApplication>

#include "QtApp.h"
#include <QList>
#include <QMap>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/os/SystemService.h"

namespace kvtest {

// Installs itself as the system service for its lifetime: processes, names and
// addresses come from its fields and every request is recorded, so no test
// ever signals, starts or trashes anything real.
class SistemaFalso : public os::SystemService {
 public:
  struct Inicio {
    QString programa;
    QStringList argumentos;
    QString pasta;
  };

  SistemaFalso() { anterior_ = os::setSystemService(this); }
  ~SistemaFalso() override { os::setSystemService(anterior_); }

  QList<os::ProcessInfo> lista;
  QList<qint64> recusados;  // processes whose termination fails
  QList<qint64> encerrados;
  QList<Inicio> iniciados;
  QString nome = QStringLiteral("caixa01");
  QString ip = QStringLiteral("192.168.10.20");
  QMap<QString, QStringList> enderecos;  // name -> addresses
  QStringList consultados;
  QStringList lixeira;
  QList<int> esperas;

  // A process of this user unless another is named.
  void processo(qint64 pid, const QString& caminho, qint64 usuario = static_cast<qint64>(::getuid())) {
    os::ProcessInfo p;
    p.pid = pid;
    p.uid = usuario;
    p.path = caminho;
    p.name = caminho.section(QLatin1Char('/'), -1);
    lista << p;
  }

  QList<os::ProcessInfo> processes() override { return lista; }
  bool terminate(qint64 pid) override {
    encerrados << pid;
    return !recusados.contains(pid);
  }
  bool startDetached(const QString& programa, const QStringList& argumentos, const QString& pasta) override {
    iniciados << Inicio{programa, argumentos, pasta};
    return true;
  }
  QString computerName() override { return nome; }
  QString hostName() override { return nome; }
  QStringList resolveIPv4(const QString& n) override {
    consultados << n;
    return enderecos.value(n);
  }
  QString localIPv4() override { return ip; }
  bool moveToTrash(const QString& caminho) override {
    lixeira << caminho;
    return true;
  }
  void sleep(int ms) override { esperas << ms; }

 private:
  os::SystemService* anterior_ = nullptr;
};

// The columns and tables the sale routines and the receipt blocks read. The
// schema upgrade adds them (the test template normally has them already);
// MATERIAIS.INTEGRADO belongs to the companion program's own schema additions.
inline void garantirEsquemaVenda(db::Connection& c) {
  c.execScript(QStringLiteral(R"SQL(
    create sequence if not exists public.seq_venda_id increment 1 minvalue 1 maxvalue 9223372036854775807 start 1 cache 1;
    alter table venda alter column ven_001 set default nextval('seq_venda_id');
    alter table venda add column if not exists canal integer default 0;
    alter table venda add column if not exists pedido_ifood varchar(20);
    alter table venda add column if not exists id_ifood_novo varchar(20);
    alter table venda add column if not exists id_guia integer;
    alter table venda add column if not exists id_usuario_conta integer;
    alter table venda add column if not exists desconto_total double precision default 0;
    alter table venda add column if not exists troco_novo double precision;
    alter table venda add column if not exists total_pgto_antecipado double precision;
    alter table venda add column if not exists total_desconto_ifood numeric(11,2);
    alter table venda add column if not exists taxa_adicional_ifood numeric(11,2);
    alter table venda add column if not exists data_abertura_novo timestamp default now();
    alter table venda add column if not exists data_fechamento_novo timestamp;
    alter table venda add column if not exists status_integracao integer;
    alter table venda add column if not exists data_atualizacao_integracao timestamp;
    alter table venda add column if not exists cliente_endereco integer;
    alter table vendaitem add column if not exists status_integracao integer;
    alter table vendaitem add column if not exists data_atualizacao_integracao timestamp;
    alter table vendaitem add column if not exists tipo_produto integer default 0;
    alter table materiais add column if not exists tipo_produto smallint default 0;
    alter table materiais add column if not exists trabalha_grade boolean default false;
    alter table materiais add column if not exists peso double precision;
    alter table materiais add column if not exists sincronizado integer;
    alter table materiais add column if not exists integrado boolean default false;
    alter table clientes add column if not exists qtde_compra integer default 1;
    alter table empresas add column if not exists chave_pix varchar(200);
    alter table empresas add column if not exists painel_numero_chamada integer;
    alter table formapgto add column if not exists bandeira_index integer;
    alter table formapgto add column if not exists imprimir_maquineta boolean default false;
    create table if not exists public.vendadesconto (id serial primary key, valor double precision not null,
      id_venda integer, data date, motivo varchar(100), id_usuario integer);
    create table if not exists public.clientes_enderecos (id serial primary key, cliente integer not null,
      cep varchar(20), uf varchar(2), endereco varchar(200), numero varchar(20), bairro integer,
      complemento varchar(200), referencia varchar(200), cidade varchar(200));
  )SQL"));
}

// One QApplication for the tests that create widgets.
inline void garantirAplicacao() { ensureQApplication(); }

}  // namespace kvtest
