#include "sync/shell/SincronizacaoDataBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <exception>
#include <vector>

#include "common/FuncoesIFood.h"
#include "common/TDM.h"
#include "common/TSQL.h"
#include "platform/app/Clock.h"
#include "platform/db/Query.h"
#include "platform/text/Cp1252.h"
#include "shell/SqlHelpers.h"
#include "sync/shell/ModelosCatalogo.h"

namespace {

const QString kArea = QStringLiteral("SINCRONIZACAO\\");

void logArea(const QString& texto) { TFuncoesIFood::GravarLog(texto, kArea); }

QString mensagem(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Exchange files are UTF-8; a file written by an older side in the Windows
// code page is read as such.
QString lerTexto(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = utf8(bytes);
  if (utf8.hasError()) return txt::FromCp1252(bytes);
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  return texto;
}

// Moves the file into the subfolder (made when missing), replacing a file of
// the same name left there.
void moverPara(const QString& pDir, const QString& pFile, const QString& subpasta) {
  QDir dir(pDir);
  dir.mkpath(subpasta);
  const QString destino = dir.filePath(subpasta + QLatin1Char('/') + pFile);
  if (QFile::exists(destino)) QFile::remove(destino);
  if (!QFile::rename(dir.filePath(pFile), destino))
    TFuncoesIFood::GravarLog(QStringLiteral("Não foi possível mover ") + dir.filePath(pFile) + QStringLiteral(" para ") +
                                 destino,
                             kArea);
}

struct Par {
  int id = 0;
  QString descricao;
  QString pastaSaida;
  QString pastaEntrada;
};

std::vector<Par> lerPares(db::Connection& c) {
  std::vector<Par> r;
  auto q = AbrirConsulta(c, QStringLiteral("SELECT * FROM empresa_sincronizacao ORDER BY id"), {});
  for (; !q->Eof(); q->Next())
    r.push_back(Par{q->FieldByName(QStringLiteral("id")).AsInteger(),
                    q->FieldByName(QStringLiteral("descricao")).AsString(),
                    q->FieldByName(QStringLiteral("pastasaida")).AsString(),
                    q->FieldByName(QStringLiteral("pastaentrada")).AsString()});
  return r;
}

}  // namespace

void ExibirLogSincronizacao(const TLogView& visao, const QString& texto) {
  if (!visao) return;
  visao(app::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" : ") + texto);
  // The pass runs on the window's thread: let it repaint between lines.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- one table

TSincronizacaoTabela::TSincronizacaoTabela(TDM* dm, const QString& pastaSaida, TLogView log)
    : dm_(dm), pastaSaida_(pastaSaida), log_(std::move(log)) {}

TSincronizacaoTabela::~TSincronizacaoTabela() = default;

void TSincronizacaoTabela::ExibirLog(const QString& texto) const { ExibirLogSincronizacao(log_, texto); }

void TSincronizacaoTabela::AtualizarRegistro(int id) {
  ExecutarSQLParametros(dm_->Conexao(), textos().marcar, QVariantList{id});
}

void TSincronizacaoTabela::Exportar(bool pAtualizarRegistro) {
  const Textos t = textos();
  QDir().mkpath(pastaSaida_);
  if (t.linhaAntes) logArea(QString());
  auto q = AbrirConsulta(dm_->Conexao(), t.selecao, {});
  const int n = q->RecordCount();
  int i = 0;
  for (; !q->Eof(); q->Next()) {
    ++i;
    try {
      const QString linha = t.exportando + QString::number(i) + QStringLiteral(" de ") + QString::number(n);
      ExibirLog(linha);
      logArea(linha);
      const int id = q->FieldByName(t.chave).AsInteger();
      const QString json = JsonDaLinha(*q);
      const QString caminho = QDir(pastaSaida_).filePath(NomeJson(id));
      QFile f(caminho);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json.toUtf8() + "\r\n") < 0 || !f.flush())
        throw std::runtime_error(("Não foi possível gravar o arquivo " + caminho + ": " + f.errorString()).toStdString());
      f.close();
      if (pAtualizarRegistro) AtualizarRegistro(id);
      if (t.sucesso) logArea(QStringLiteral("Sucesso"));
    } catch (const std::exception& e) {
      const QString linha = t.exportando + QStringLiteral("Erro: ") + mensagem(e);
      ExibirLog(linha);
      logArea(linha);
    }
  }
  ExibirLog(QString());
}

void TSincronizacaoTabela::Importar(const QString& pDir, const QString& pFile) {
  const Textos t = textos();
  QString texto;
  try {
    QFile f(QDir(pDir).filePath(pFile));
    if (!f.open(QIODevice::ReadOnly))
      throw std::runtime_error(("Não foi possível ler o arquivo " + f.fileName() + ": " + f.errorString()).toStdString());
    texto = lerTexto(f.readAll());
    f.close();
    const QString linha = t.importando + ImportarTexto(texto);
    ExibirLog(linha);
    logArea(linha);
  } catch (const std::exception& e) {
    logArea(t.erroImportar + mensagem(e));
    logArea(texto);
    logArea(QString());
    moverPara(pDir, pFile, QStringLiteral("Erro"));
    return;
  }
  moverPara(pDir, pFile, QStringLiteral("Importados"));
}

namespace {
QString prefixoNome() { return app::agora().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")) + QLatin1Char('_'); }

template <class T>
std::unique_ptr<T> modeloDeTexto(const QString& texto) {
  auto m = T::FromJsonString(texto);
  if (!m) throw ErroConversaoJson(kObjetoJsonInvalido);
  return m;
}

template <class T>
QString jsonDaLinha(db::DataSet& linha) {
  T m;
  TFuncoesIFood::SerializarObjeto(linha, m);
  return m.ToJsonString();
}

QString parteLog(bool existe, int id) {
  QString parte = existe ? QStringLiteral(" (Atualização : %D) ") : QStringLiteral(" (Cadastro : %D) ");
  return parte.replace(QStringLiteral("%D"), QString::number(id));
}
}  // namespace

QString TSincronizacaoCategoria::NomeJson(int id) const {
  return prefixoNome() + QString::number(id) + QStringLiteral("_CAT.json");
}

TSincronizacaoTabela::Textos TSincronizacaoCategoria::textos() const {
  return Textos{QStringLiteral("SELECT * FROM CATEGORIA WHERE (sincronizado = 0)"),
                QStringLiteral("UPDATE CATEGORIA SET sincronizado = 1 WHERE CAT_001 = :CAT_001"),
                QStringLiteral("Exportando categoria "),
                QStringLiteral("Importando categoria: "),
                QStringLiteral("TSincronizacaoCategoria.Importar: "),
                QStringLiteral("cat_001"),
                true,
                true};
}

QString TSincronizacaoCategoria::JsonDaLinha(db::DataSet& linha) const { return jsonDaLinha<TCategoria>(linha); }

QString TSincronizacaoCategoria::ImportarTexto(const QString& texto) {
  auto m = modeloDeTexto<TCategoria>(texto);
  m->DM = dm_;
  const bool existe = m->Existe();
  if (!existe) m->cat_001 = -1;
  m->sincronizado = 1;
  m->Gravar();
  return parteLog(existe, m->cat_001) + m->cat_002;
}

QString TSincronizacaoMateriais::NomeJson(int id) const {
  return prefixoNome() + QString::number(id) + QStringLiteral("MAT.json");
}

TSincronizacaoTabela::Textos TSincronizacaoMateriais::textos() const {
  return Textos{QStringLiteral("SELECT * FROM MATERIAIS WHERE (sincronizado = 0)"),
                QStringLiteral("UPDATE MATERIAIS SET sincronizado = 1 WHERE MAT_001 = :MAT_001"),
                QStringLiteral("Exportando Materiais "),
                QStringLiteral("Importando Material: "),
                QStringLiteral("TSincronizacaoMateriais.Importar: "),
                QStringLiteral("mat_001"),
                false,
                false};
}

QString TSincronizacaoMateriais::JsonDaLinha(db::DataSet& linha) const { return jsonDaLinha<TMateriais>(linha); }

QString TSincronizacaoMateriais::ImportarTexto(const QString& texto) {
  auto m = modeloDeTexto<TMateriais>(texto);
  m->DM = dm_;
  // A product is known by its code; the row found keeps its own id.
  int encontrado = -1;
  const bool existe = m->Existe(&encontrado);
  m->Mat_001 = existe ? encontrado : -1;
  m->sincronizado = 1;
  m->Gravar();
  return parteLog(existe, m->Mat_001) + m->Mat_003;
}

// ---------------------------------------------------------------- the pass

TSincronizacaoDataBaseThead::TSincronizacaoDataBaseThead(TLogView log) : log_(log) {}
TSincronizacaoDataBaseThead::~TSincronizacaoDataBaseThead() = default;

void TSincronizacaoDataBaseThead::ExibirLog(const QString& texto) const { ExibirLogSincronizacao(log_, texto); }

void TSincronizacaoDataBaseThead::AtualizarUltimaIntegracao(int id) {
  try {
    ExecutarSQLParametros(dm_->Conexao(),
                          QStringLiteral("UPDATE empresa_sincronizacao SET DataHoraUltimaSinc = :DataHoraUltimaSinc "
                                         "WHERE id = :ID"),
                          QVariantList{app::agora(), id});
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("AtualizarUltimaIntegracao: ") + mensagem(e));
  }
}

void TSincronizacaoDataBaseThead::Execute() {
  ExibirLog(QStringLiteral("Iniciado a Sincronização de dados entre bases"));
  try {
    dm_ = std::make_unique<TDM>();
    auto q = AbrirConsulta(dm_->Conexao(), TSQL().Configuracao(), {});
    const bool ligado = !q->Eof() && q->FieldByName(QStringLiteral("SICRONIZACAO_DADOS")).AsBoolean();
    q.reset();
    if (ligado) {
      Exportar();
      Importar();
    }
  } catch (const std::exception& e) {
    TFuncoesIFood::GravarLog(QStringLiteral("TSincronizacaoDataBaseThead: ") + mensagem(e));
  }
  dm_.reset();
  concluido_ = true;
  ExibirLog(QStringLiteral("Sincronização de dados entre bases concluido"));
}

void TSincronizacaoDataBaseThead::ExibirLogEArea(const QString& texto) const {
  ExibirLog(texto);
  logArea(texto);
}

void TSincronizacaoDataBaseThead::Exportar() {
  auto ambos = [this](const QString& t) { ExibirLogEArea(t); };
  ambos(QStringLiteral("Iniciado a Exportação de dados"));
  try {
    const std::vector<Par> pares = lerPares(dm_->Conexao());
    for (size_t i = 0; i < pares.size(); ++i) {
      const Par& p = pares[i];
      ambos(QStringLiteral("Exportação para ") + p.descricao);
      pastaSaida_ = p.pastaSaida;
      if (!p.pastaSaida.trimmed().isEmpty()) {
        // Rows are marked while the last pair is served, so every pair gets them.
        const bool ultimo = i + 1 == pares.size();
        TSincronizacaoCategoria(dm_.get(), p.pastaSaida, log_).Exportar(ultimo);
        TSincronizacaoMateriais(dm_.get(), p.pastaSaida, log_).Exportar(ultimo);
      }
      AtualizarUltimaIntegracao(p.id);
    }
  } catch (...) {
    ambos(QStringLiteral("Exportação de dados Concluido"));
    throw;
  }
  ambos(QStringLiteral("Exportação de dados Concluido"));
}

void TSincronizacaoDataBaseThead::Importar() {
  auto ambos = [this](const QString& t) { ExibirLogEArea(t); };
  ambos(QStringLiteral("Iniciado a Importação de dados"));
  try {
    const std::vector<Par> pares = lerPares(dm_->Conexao());
    TFuncoesIFood funcoes;
    for (const Par& p : pares) {
      pastaEntrada_ = p.pastaEntrada;
      if (!p.pastaEntrada.trimmed().isEmpty()) {
        // Categories first: the products name theirs.
        TSincronizacaoCategoria categorias(dm_.get(), QString(), log_);
        for (const QString& f : funcoes.ListarArquivos(p.pastaEntrada, false, QStringLiteral("CAT")))
          categorias.Importar(p.pastaEntrada, f);
        TSincronizacaoMateriais produtos(dm_.get(), QString(), log_);
        for (const QString& f : funcoes.ListarArquivos(p.pastaEntrada, false, QStringLiteral("MAT")))
          produtos.Importar(p.pastaEntrada, f);
      }
      AtualizarUltimaIntegracao(p.id);
    }
  } catch (...) {
    ambos(QStringLiteral("Importação de dados concluida."));
    throw;
  }
  ambos(QStringLiteral("Importação de dados concluida."));
}

void TSincronizacaoDataBase::Sincronizar() {
  ultima_ = std::make_unique<TSincronizacaoDataBaseThead>(Log);
  ultima_->Execute();
}
