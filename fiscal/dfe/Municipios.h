#pragma once
// The IBGE city table: searches by code and by name within a state. Callers
// receive the table they search (a parameter, never a shared instance), so a
// test passes a small fixture and the program the file form below.
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace dfe {

struct Municipio {
  int Codigo = 0;
  QString UF;
  QString Nome;
};

class TabelaMunicipios {
 public:
  virtual ~TabelaMunicipios() = default;
  // The city of that code.
  virtual std::optional<Municipio> BuscarPorCodigo(int codigo) const = 0;
  // The city of that name in the state, accents, letter case and surrounding
  // blanks ignored: an exact match first, else the first city whose name
  // begins with the text. An empty name finds nothing.
  virtual std::optional<Municipio> BuscarPorNome(const QString& nome, const QString& uf) const = 0;
};

// A table held in memory.
class TabelaMunicipiosMemoria : public TabelaMunicipios {
 public:
  explicit TabelaMunicipiosMemoria(std::vector<Municipio> municipios = {});
  std::optional<Municipio> BuscarPorCodigo(int codigo) const override;
  std::optional<Municipio> BuscarPorNome(const QString& nome, const QString& uf) const override;

 private:
  struct Linha {
    Municipio municipio;
    QString chave;  // upper case, without accents
  };
  std::vector<Linha> linhas_;
};

// The table kept in the file "VUVeIBGE.txt" of a folder (the program's folder
// when the given one is blank): one city a line, "code;UF;name", UTF-8. A
// missing file is written first from the table built into the program. The
// file is read on the first search; a file that cannot be written or read, or
// a malformed line, raises EVUVeDFeException from that search (and from the
// next, until the file is mended).
class TabelaMunicipiosArquivo : public TabelaMunicipios {
 public:
  explicit TabelaMunicipiosArquivo(const QString& pasta = QString());
  std::optional<Municipio> BuscarPorCodigo(int codigo) const override;
  std::optional<Municipio> BuscarPorNome(const QString& nome, const QString& uf) const override;

  // The path of the file.
  const QString& Arquivo() const { return arquivo_; }

 private:
  const TabelaMunicipiosMemoria& tabela() const;

  QString arquivo_;
  mutable std::mutex trava_;
  mutable std::unique_ptr<TabelaMunicipiosMemoria> tabela_;
};

// ----- the table built into the program

struct MunicipioEmbutido {
  int codigo;
  const char* uf;
  const char* nome;  // UTF-8
};
// The 5,570 municipalities of the IBGE table.
std::span<const MunicipioEmbutido> MunicipiosEmbutidos();
// The same, in the file's text form.
QByteArray TextoArquivoMunicipios();

// ----- the lookups of the fiscal writers

// State and name of the city of that code; both empty when the code's first
// two digits are no state code or the table has no such city. A failure of
// the table is raised as EVUVeDFeException when gerarErro is set, else ignored.
void BuscarMunicipioPorCodigo(const TabelaMunicipios& tabela, int codigo, QString& uf, QString& nome, bool gerarErro);
// The code of the city of that name in the state; 0 when none. Failures of the table reach the caller.
int BuscarCodigoMunicipio(const TabelaMunicipios& tabela, const QString& nome, const QString& uf);

}  // namespace dfe
