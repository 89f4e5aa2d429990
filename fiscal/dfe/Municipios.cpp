#include "fiscal/dfe/Municipios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "fiscal/dfe/ChaveAcesso.h"
#include "fiscal/dfe/Excecoes.h"
#include "platform/app/AppPaths.h"

namespace dfe {
namespace {

const QString kNomeArquivo = QStringLiteral("VUVeIBGE.txt");

// Upper case, accents removed, blanks collapsed: the form names are compared in.
QString chaveNome(const QString& nome) {
  QString r;
  for (QChar c : nome.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r.toUpper().simplified();
}

void escreverArquivo(const QString& arquivo) {
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  QSaveFile f(arquivo);  // all or nothing: a broken write leaves no half file
  if (!f.open(QIODevice::WriteOnly) || f.write(TextoArquivoMunicipios()) < 0 || !f.commit())
    throw EVUVeDFeException(QStringLiteral("Não foi possível gravar a tabela de municípios em %1: %2")
                                .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
}

std::vector<Municipio> lerArquivo(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    throw EVUVeDFeException(QStringLiteral("Não foi possível ler a tabela de municípios %1: %2")
                                .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
  std::vector<Municipio> municipios;
  int numeroLinha = 0;
  for (const QByteArray& bruta : f.readAll().split('\n')) {
    ++numeroLinha;
    const QString linha = QString::fromUtf8(bruta).trimmed();
    if (linha.isEmpty()) continue;
    const QStringList partes = linha.split(QLatin1Char(';'));
    bool ok = false;
    const int codigo = partes.value(0).trimmed().toInt(&ok);
    if (partes.size() != 3 || !ok || partes[2].trimmed().isEmpty())
      throw EVUVeDFeException(
          QStringLiteral("Tabela de municípios %1 inválida na linha %2. Apague o arquivo para que seja recriado.")
              .arg(QDir::toNativeSeparators(arquivo))
              .arg(numeroLinha));
    municipios.push_back({codigo, partes[1].trimmed(), partes[2].trimmed()});
  }
  return municipios;
}

}  // namespace

TabelaMunicipiosMemoria::TabelaMunicipiosMemoria(std::vector<Municipio> municipios) {
  linhas_.reserve(municipios.size());
  for (Municipio& m : municipios) {
    QString chave = chaveNome(m.Nome);
    linhas_.push_back({std::move(m), std::move(chave)});
  }
}

std::optional<Municipio> TabelaMunicipiosMemoria::BuscarPorCodigo(int codigo) const {
  for (const Linha& l : linhas_)
    if (l.municipio.Codigo == codigo) return l.municipio;
  return std::nullopt;
}

std::optional<Municipio> TabelaMunicipiosMemoria::BuscarPorNome(const QString& nome, const QString& uf) const {
  const QString chave = chaveNome(nome);
  const QString estado = uf.trimmed();
  if (chave.isEmpty()) return std::nullopt;
  const Linha* prefixo = nullptr;
  for (const Linha& l : linhas_) {
    if (l.municipio.UF.compare(estado, Qt::CaseInsensitive) != 0) continue;
    if (l.chave == chave) return l.municipio;
    if (!prefixo && l.chave.startsWith(chave)) prefixo = &l;
  }
  if (prefixo) return prefixo->municipio;
  return std::nullopt;
}

TabelaMunicipiosArquivo::TabelaMunicipiosArquivo(const QString& pasta)
    : arquivo_(QDir(pasta.trimmed().isEmpty() ? app::programDir() : pasta.trimmed()).filePath(kNomeArquivo)) {}

const TabelaMunicipiosMemoria& TabelaMunicipiosArquivo::tabela() const {
  std::lock_guard trava(trava_);
  if (!tabela_) {
    if (!QFileInfo::exists(arquivo_)) escreverArquivo(arquivo_);
    tabela_ = std::make_unique<TabelaMunicipiosMemoria>(lerArquivo(arquivo_));
  }
  return *tabela_;
}

std::optional<Municipio> TabelaMunicipiosArquivo::BuscarPorCodigo(int codigo) const {
  return tabela().BuscarPorCodigo(codigo);
}

std::optional<Municipio> TabelaMunicipiosArquivo::BuscarPorNome(const QString& nome, const QString& uf) const {
  return tabela().BuscarPorNome(nome, uf);
}

QByteArray TextoArquivoMunicipios() {
  QByteArray texto;
  for (const MunicipioEmbutido& m : MunicipiosEmbutidos())
    texto += QByteArray::number(m.codigo) + ';' + m.uf + ';' + m.nome + '\n';
  return texto;
}

void BuscarMunicipioPorCodigo(const TabelaMunicipios& tabela, int codigo, QString& uf, QString& nome, bool gerarErro) {
  uf.clear();
  nome.clear();
  if (!ValidarCodigoUF(QString::number(codigo).left(2).toInt())) return;
  try {
    if (const std::optional<Municipio> m = tabela.BuscarPorCodigo(codigo)) {
      uf = m->UF;
      nome = m->Nome;
    }
  } catch (const EVUVeDFeException&) {
    if (gerarErro) throw;
  } catch (const std::exception& e) {
    if (gerarErro) throw EVUVeDFeException(QString::fromUtf8(e.what()));
  }
}

int BuscarCodigoMunicipio(const TabelaMunicipios& tabela, const QString& nome, const QString& uf) {
  const std::optional<Municipio> m = tabela.BuscarPorNome(nome, uf);
  return m ? m->Codigo : 0;
}

}  // namespace dfe
