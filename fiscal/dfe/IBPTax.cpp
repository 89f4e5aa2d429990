/*
 * Loads a table of tax rates from text lines, keeps its rows in memory, searches and exports them,
 * and asks a web API for the rates of one product or service. The table's lines come from a file,
 * a device, a string list or a download and are held in Arquivo; CarregarItensDoArquivo turns them
 * into the rows of FItens, which the lookups and exports read and which must not be empty when
 * they run. Download and API share HTTPGet, which leaves the body and its charset flags in
 * members, so DecodificarResposta has a meaning only after it. API answers go into a DTO of their
 * own and do not touch the loaded table.
 */
#include "fiscal/dfe/IBPTax.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "fiscal/dfe/Validacoes.h"
#include "platform/http/HttpClient.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/text/Html.h"
#include "shell/DailyLog.h"
#include "shell/Settings.h"

namespace dfe {
namespace {

// Columns of a table row: 0 to 7 describe the item (code, exception, kind, description, four
// rates), 8 to 12 repeat data of the whole table (validity start and end, key, version, source).
constexpr int kColunas = 13;
const QString kCRLF = QStringLiteral("\r\n");

// Tab, CR, LF and the plain blank count; the NUL character and the no-break space (160) do not.
bool ehBrancoOuControle(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// A date written dd/mm/yyyy (the day and month may have one digit); the zero date otherwise.
DataHora lerData(const QString& texto) {
  const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
  // An impossible date such as 31/02/2024 is invalid too and ends as the zero date, not as an
  // error.
  return d.isValid() ? DataHora(d) : DataHora();
}

// Text that is no number counts as a rate of 0, so a bad rate does not refuse its row, while a bad
// kind column does.
double lerAliquota(const QString& texto) { return txt::StrToFloatDef(texto, 0); }

// The shortest text of the number with "." as decimal separator (13.45, 4.2, 0).
QString comPonto(double valor) { return txt::FloatToStr(valor).replace(QLatin1Char(','), QLatin1Char('.')); }

// The text between double quotes, each quote inside doubled.
QString entreAspas(const QString& valor) {
  // Works on a copy because replace changes the string in place. The text a"b comes out as "a""b".
  QString v = valor;
  return QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A rate in percent as the fixed-width file writes it: rate × 100 rounded
// to a whole number (its shortest decimal digits, half away from zero),
// four digits with zeros on the left.
QString aliquotaLarguraFixa(double aliquota) {
  QString texto;
  try {
    // Goes through Currency so that the binary error of the double does not reach the digits:
    // 13.45 becomes 1345, and 4.2 becomes 420, padded below to 0420.
    texto = (Currency::DeDouble(aliquota) * 100).Texto(0);
  } catch (const std::exception&) {
    texto = QStringLiteral("0");  // not a finite number: nothing sensible to print
  }
  return texto.rightJustified(4, QLatin1Char('0'), true);
}

// The single place that fixes the order of the four rates. The exports walk this list, and the
// names double as XML tags. The HTML titles are written out separately, so a change of order here
// must be repeated there.
const QList<std::pair<QString, double TVUVeIBPTaxRegistro::*>>& colunasAliquotas() {
  static const QList<std::pair<QString, double TVUVeIBPTaxRegistro::*>> colunas{
      {QStringLiteral("aliqFedNac"), &TVUVeIBPTaxRegistro::FederalNacional},
      {QStringLiteral("aliqFedImp"), &TVUVeIBPTaxRegistro::FederalImportado},
      {QStringLiteral("aliqEst"), &TVUVeIBPTaxRegistro::Estadual},
      {QStringLiteral("aliqMun"), &TVUVeIBPTaxRegistro::Municipal}};
  return colunas;
}

// The eight exported values of a row, rates with a point.
QStringList valoresExportados(const TVUVeIBPTaxRegistro& r) {
  // The order of these values is the column order of the delimited exports. The HTML export builds
  // its own list because it formats the rates and the description differently.
  QStringList v{r.NCM, r.Excecao, QString::number(static_cast<int>(r.Tabela))};
  for (const auto& c : colunasAliquotas()) v << comPonto(r.*(c.second));
  v << r.Descricao;
  return v;
}

// The percent-encoding of a query value from its Windows-1252 bytes.
QString codificarValor(const QString& valor) {
  // Encoding the single-byte form makes ç travel as %E7, not as the UTF-8 pair %C3%A7; a blank
  // becomes %20.
  return QString::fromLatin1(txt::ToCp1252(valor.trimmed()).toPercentEncoding());
}

// Keeps ASCII digits only, so a CNPJ typed with points, slash and dash is sent as its bare digits.
QString somenteDigitos(const QString& texto) {
  QString d;
  for (const QChar c : texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
  return d;
}

// The text reduced to what Windows-1252 can hold.
QString emCp1252(const QString& texto) { return txt::FromCp1252(txt::ToCp1252(texto)); }

// ---- the web API's answer

using Json = nlohmann::json;

// Finds a member whatever the case of its name, so "Codigo" also finds "codigo". The pointer leads
// into the object passed in and is valid only while that object lives; null means absent or not an
// object.
const Json* membro(const Json& objeto, const char* nome) {
  if (!objeto.is_object()) return nullptr;
  for (auto it = objeto.begin(); it != objeto.end(); ++it)
    if (QString::fromStdString(it.key()).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return &it.value();
  return nullptr;
}

// Accepts whatever JSON type the service sends: a string as it is, a fractional number with a
// point, anything else as its JSON text (12 gives "12", true gives "true"). Absent and null both
// give an empty string.
QString texto(const Json& o, const char* nome) {
  const Json* v = membro(o, nome);
  if (!v || v->is_null()) return QString();
  if (v->is_string()) return QString::fromStdString(v->get<std::string>());
  if (v->is_number_float()) return comPonto(v->get<double>());
  return QString::fromStdString(v->dump());
}

// A number may also arrive as a string, which is then read like a rate of the table. Absent, null,
// boolean and nested values give 0.
double numero(const Json& o, const char* nome) {
  const Json* v = membro(o, nome);
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  return v->is_string() ? lerAliquota(QString::fromStdString(v->get<std::string>())) : 0;
}

int inteiro(const Json& o, const char* nome) {
  const Json* v = membro(o, nome);
  if (!v) return 0;
  if (v->is_number_integer()) return static_cast<int>(v->get<long long>());
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // Only a whole value within the int range is accepted: 2.0 gives 2, 2.5 gives 0. The range
    // test must come before the cast, since converting a double that does not fit is undefined.
    return std::trunc(d) == d && std::fabs(d) < 2147483647.0 ? static_cast<int>(d) : 0;
  }
  return v->is_string() ? txt::StrToIntDef(QString::fromStdString(v->get<std::string>()), 0) : 0;
}

// An amount that Currency refuses becomes a default value, so one bad amount does not lose the
// rest of the answer.
Currency valor4(const Json& o, const char* nome) {
  try {
    return Currency::DeDouble(numero(o, nome));
  } catch (const std::exception&) {
    return Currency();
  }
}

// The fields both answers share; the answer read, for the others. An answer
// that is no JSON object leaves every field empty.
Json lerResposta(const QString& resposta, TVUVeIBPTaxDTOBase& dto) {
  // Stored before parsing, so the caller still has the raw answer when it turns out not to be
  // JSON.
  dto.JSON = resposta;
  // The last argument turns parse exceptions off; malformed text gives a discarded value, which
  // the is_object test below catches.
  Json o = Json::parse(resposta.toStdString(), nullptr, false);
  if (!o.is_object()) return Json::object();
  dto.Codigo = texto(o, "Codigo");
  dto.UF = texto(o, "UF");
  dto.Descricao = texto(o, "Descricao");
  dto.Nacional = numero(o, "Nacional");
  dto.Estadual = numero(o, "Estadual");
  dto.Municipal = numero(o, "Municipal");
  dto.Importado = numero(o, "Importado");
  dto.VigenciaInicio = lerData(texto(o, "VigenciaInicio"));
  dto.VigenciaFim = lerData(texto(o, "VigenciaFim"));
  dto.Chave = texto(o, "Chave");
  dto.Versao = texto(o, "Versao");
  dto.Fonte = texto(o, "Fonte");
  dto.Valor = numero(o, "Valor");
  dto.ValorTributoNacional = valor4(o, "ValorTributoNacional");
  dto.ValorTributoEstadual = valor4(o, "ValorTributoEstadual");
  dto.ValorTributoMunicipal = valor4(o, "ValorTributoMunicipal");
  dto.ValorTributoImportado = valor4(o, "ValorTributoImportado");
  return o;
}

}  // namespace

// ---- the row list

TVUVeIBPTaxRegistro* TVUVeIBPTaxRegistros::New() {
  // The list owns the row and the caller gets a plain pointer to fill. Since rows are held by
  // unique_ptr, that pointer survives later additions, but not the removal or replacement of the
  // row.
  FItens.push_back(std::make_unique<TVUVeIBPTaxRegistro>());
  return FItens.back().get();
}

void TVUVeIBPTaxRegistros::SetItem(int Index, std::unique_ptr<TVUVeIBPTaxRegistro> Value) {
  // The row held before is destroyed. An index out of range raises std::out_of_range, a negative
  // one included, because the cast turns it into a huge number.
  FItens.at(static_cast<std::size_t>(Index)) = std::move(Value);
}

void TVUVeIBPTaxRegistros::Delete(int Index) {
  // Index must name an existing row. The rows after it move down by one, so a loop that deletes
  // while it counts upwards has to stay on the same index.
  FItens.erase(FItens.begin() + static_cast<std::ptrdiff_t>(Index));
}

// ---- the line splitter

QStringList SepararCamposIBPT(const QString& linha) {
  // Splits at semicolons, honouring double quotes: 12;"a;b"; gives three fields, 12, a;b and an
  // empty one. An empty line gives an empty list, which the loader uses to recognise blank lines.
  QStringList campos;
  const qsizetype n = linha.size();
  qsizetype p = 0;
  while (p < n) {
    QString campo;
    if (linha[p] == QLatin1Char('"')) {
      ++p;
      while (p < n) {
        if (linha[p] == QLatin1Char('"')) {
          // Two quotes in a row inside a quoted field stand for one quote character and do not
          // close the field.
          if (p + 1 < n && linha[p + 1] == QLatin1Char('"')) {
            campo += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        campo += linha[p++];
      }
    } else {
      // A field that does not begin with a quote runs to the next semicolon; quotes further inside
      // it are ordinary characters.
      const qsizetype fim = linha.indexOf(QLatin1Char(';'), p);
      const qsizetype ate = fim < 0 ? n : fim;
      campo = linha.mid(p, ate - p);
      p = ate;
    }
    campos << campo;
    // If text follows a closing quote directly, there is no separator to consume and the next pass
    // reads that text as a field of its own, which gives the line one column too many. The
    // loader's repair of "Ex" deals with this.
    if (p < n && linha[p] == QLatin1Char(';')) {
      ++p;
      // A separator that ends the line still announces one more, empty field. Otherwise the blanks
      // after it are skipped, so that a quote standing behind them still opens a quoted field.
      if (p == n) campos << QString();
      while (p < n && ehBrancoOuControle(linha[p])) ++p;
    }
  }
  return campos;
}

// ---- the component

QString TVUVeIBPTax::URLBaseAPIPadrao() { return QStringLiteral("https://apidoni.ibpt.org.br"); }

TVUVeIBPTax::TVUVeIBPTax()
    : URLDownload(LerGeralTexto(QString::fromLatin1(CHAVE_URL_DOWNLOAD), QString()).trimmed()),
      Token(LerSegredoConfiguracao(QString::fromLatin1(CHAVE_TOKEN))),
      URLBaseAPI(LerGeralTexto(QString::fromLatin1(CHAVE_URL_API), QString()).trimmed()) {
  // Only the API address has a default. URLDownload may stay empty, and DownloadTabela then
  // raises.
  if (URLBaseAPI.isEmpty()) URLBaseAPI = URLBaseAPIPadrao();
}

// Refused rows are reported only through this handler; without one they are left out and loading
// goes on.
void TVUVeIBPTax::ErroImportacao(const QString& linha, const QString& erro) const {
  if (OnErroImportacao) OnErroImportacao(linha, erro);
}

int TVUVeIBPTax::CarregarItensDoArquivo() {
  if (Arquivo.isEmpty()) throw EVUVeIBPTax(QStringLiteral("Arquivo de itens não foi baixado!"));
  FVersaoArquivo.clear();
  Fonte.clear();
  FChaveArquivo.clear();
  FVigenciaInicio = DataHora();
  FVigenciaFim = DataHora();
  FItens.Clear();

  // The table's own data sits in the last columns of its first row.
  if (Arquivo.size() > 1) {
    // If this row does not split into exactly thirteen columns, dates, key, version and source
    // stay empty, and the rows are loaded all the same.
    const QStringList dados = SepararCamposIBPT(Arquivo[1]);
    if (dados.size() == kColunas) {
      FVigenciaInicio = lerData(dados[8]);
      FVigenciaFim = lerData(dados[9]);
      FChaveArquivo = dados[10];
      FVersaoArquivo = dados[11];
      Fonte = dados[12];
    }
  }

  for (qsizetype i = 1; i < Arquivo.size(); ++i) {
    const QString& linha = Arquivo[i];
    QStringList campos = SepararCamposIBPT(linha.trimmed());
    if (campos.size() != kColunas) {
      // Descriptions starting with "Ex" between quotes break the quoting of
      // the published files; without the quotes the line splits right.
      QString reparada = linha;
      // Example: the field "Ex" 01 - x splits into Ex and 01 - x, giving fourteen columns; with
      // the quotes removed it is the single field Ex 01 - x and the count is thirteen again. Only
      // the first occurrence in the line is changed.
      const qsizetype ex = reparada.indexOf(QStringLiteral("\"Ex\""));
      if (ex >= 0) reparada.replace(ex, 4, QStringLiteral("Ex"));
      campos = SepararCamposIBPT(reparada);
    }
    if (campos.isEmpty()) continue;  // a blank line is skipped: the rows after it are read too

    // Tested before the number of columns, so a line made only of separators is reported as a
    // blank record and not as a wrong count. The number in the message is the index in Arquivo,
    // where the title line is 0.
    if (campos.size() > 2 && campos[2].trimmed().isEmpty()) {
      ErroImportacao(linha, QStringLiteral("Linha %1: Registro inválido, registro em branco!").arg(i));
    } else if (campos.size() == kColunas) {
      // A kind that is no number refuses the whole row, named by its line of the file.
      int tabela = 0;
      const QString kind = campos[2].trimmed();
      if (!txt::TryStrToInt(kind, tabela)) {
        ErroImportacao(linha,
                       QStringLiteral("Linha %1: '%2' não é um valor inteiro válido").arg(QString::number(i + 1), kind));
        continue;
      }
      TVUVeIBPTaxRegistro* r = FItens.New();
      r->NCM = campos[0].trimmed();
      r->Excecao = campos[1].trimmed();
      r->Tabela = static_cast<TVUVeIBPTaxTabela>(tabela);
      r->Descricao = campos[3].trimmed();
      // The rates are read leniently, so from here on nothing can refuse the row.
      r->FederalNacional = lerAliquota(campos[4]);
      r->FederalImportado = lerAliquota(campos[5]);
      r->Estadual = lerAliquota(campos[6]);
      r->Municipal = lerAliquota(campos[7]);
    } else {
      ErroImportacao(linha, QStringLiteral("Linha %1: Registro inválido, quantidade de colunas \"%2\" diferente do "
                                           "esperado \"%3\"!")
                                .arg(i)
                                .arg(campos.size())
                                .arg(kColunas));
    }
  }
  return FItens.Count();
}

bool TVUVeIBPTax::AbrirTabela(const QString& AFileName) {
  // A given name always reloads from that file. With a blank name, lines already in Arquivo are
  // kept and only the present row count is reported; the download runs just when there are none.
  if (!AFileName.trimmed().isEmpty()) {
    QFile arquivo(AFileName);
    // isFile also turns away a directory, which exists but cannot be read as a table.
    if (!QFileInfo(AFileName).isFile())
      throw EVUVeIBPTax(QStringLiteral("Arquivo informado \"%1\" não encontrando!").arg(AFileName));
    if (!arquivo.open(QIODevice::ReadOnly))
      throw EVUVeIBPTax(
          QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(AFileName, arquivo.errorString()));
    Arquivo = txt::LinhasDoTexto(txt::DecodificarTexto(arquivo.readAll()));
    CarregarItensDoArquivo();
  } else if (Arquivo.isEmpty()) {
    if (URLDownload.trimmed().isEmpty())
      throw EVUVeIBPTax(QStringLiteral("URL para download da tabela IBPT não foi informada!"));
    DownloadTabela();
  }
  return FItens.Count() > 0;
}

bool TVUVeIBPTax::AbrirTabela(QIODevice& AConteudoArquivo) {
  Arquivo.clear();
  // Reads from the device's current position to its end, so the caller must pass it open for
  // reading and placed at the start of the table.
  Arquivo = txt::LinhasDoTexto(txt::DecodificarTexto(AConteudoArquivo.readAll()));
  return CarregarItensDoArquivo() > 0;
}

bool TVUVeIBPTax::AbrirTabela(const QStringList* AConteudoArquivo) {
  // Only a null pointer is refused here, with EFilerError. An empty list goes on to
  // CarregarItensDoArquivo, which raises EVUVeIBPTax.
  if (!AConteudoArquivo) throw EFilerError(QStringLiteral("TStringList não pode ser vazio!"));
  Arquivo = *AConteudoArquivo;
  return CarregarItensDoArquivo() > 0;
}

bool TVUVeIBPTax::DownloadTabela() {
  if (URLDownload.trimmed().isEmpty())
    throw EVUVeIBPTax(QStringLiteral("URL do arquivo .csv não foi informado em \"URLDownload!\""));
  HTTPGet(URLDownload.trimmed());
  Arquivo = txt::LinhasDoTexto(DecodificarResposta());
  CarregarItensDoArquivo();
  // True means that download and load ran to the end, not that rows were accepted; failures leave
  // as exceptions. AbrirTabela looks at the row count instead.
  return true;
}

// ---- HTTP

void TVUVeIBPTax::HTTPGet(const QString& URL) {
  // The previous body is dropped first, so a failed request cannot be mistaken for an earlier
  // answer.
  FHTTPResponse.clear();
  FRespIsUTF8 = false;
  http::Request pedido;
  pedido.url = URL;
  pedido.timeoutMs = TimeOut;
  const http::Response r = http::send(pedido);

  // The address as it may be shown: no query string (the API's token travels
  // there) and no user or password.
  const QString endereco = QUrl(URL).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                               .toString();
  // Logs the message and raises, so it never returns to the code below. The token is masked in its
  // plain and its percent-encoded form, because the transport's error text may repeat the address.
  auto falhar = [&](QString mensagem) {
    if (Token.size() >= 4) {  // a shorter text would mask ordinary words
      mensagem.replace(Token, QStringLiteral("***"));
      mensagem.replace(codificarValor(Token), QStringLiteral("***"));
    }
    GravarLogDiario(QStringLiteral("IBPT: ") + mensagem, 1);
    throw EVUVeIBPTax(mensagem);
  };
  // Whether an answer came at all is settled before its status is looked at. The body is stored
  // only after both tests pass.
  if (!r.answered()) falhar(QStringLiteral("Falha ao acessar %1: %2").arg(endereco, r.error()));
  if (!r.ok()) falhar(QStringLiteral("Falha ao acessar %1: resposta HTTP %2").arg(endereco).arg(r.status()));
  FHTTPResponse = r.body();
  const QByteArray tipo = r.header("Content-Type").toLower();
  // JSON is UTF-8 by definition; other texts say so with their charset.
  FRespIsUTF8 = tipo.contains("charset=utf-8") || tipo.contains("charset=\"utf-8\"") ||
                (tipo.startsWith("application/json") && !tipo.contains("charset="));
  // Matters only when the text is not UTF-8: DecodificarResposta then tells a declared charset
  // from none at all.
  FRespCharset = tipo.contains("charset=");
}

QString TVUVeIBPTax::DecodificarResposta() const {
  if (FRespIsUTF8) {
    QString t = QString::fromUtf8(FHTTPResponse);
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    return t;
  }
  // A declared 8-bit charset is the system code page; an undeclared text is
  // read as a table file is.
  return FRespCharset ? txt::FromCp1252(FHTTPResponse) : txt::DecodificarTexto(FHTTPResponse);
}

// ---- lookups

void TVUVeIBPTax::ExigirTabelaAberta() const {
  // A table counts as open when it holds at least one row; one whose rows were all refused is
  // still treated as not opened.
  if (FItens.isEmpty()) throw EVUVeIBPTax(QStringLiteral("Tabela de itens ainda não foi aberta!"));
}

namespace {
// A partial search accepts the code anywhere in the NCM, so 8471 finds 84713012, while an exact
// search needs the whole code. An empty code is contained in every NCM and therefore matches each
// row of a partial search.
bool codigoConfere(const QString& codigo, const TVUVeIBPTaxRegistro& r, bool parcial) {
  const QString procurado = codigo.trimmed();
  const QString ncm = r.NCM.trimmed();
  return parcial ? ncm.contains(procurado, Qt::CaseSensitive) : ncm.compare(procurado, Qt::CaseInsensitive) == 0;
}
}  // namespace

// Returns the first row, in file order, that agrees in code, exception and kind, or null. The row
// still belongs to the table, so the pointer must not be kept across a reload.
const TVUVeIBPTaxRegistro* TVUVeIBPTax::Procurar(const QString& ACodigo, const QString& AEX,
                                                 TVUVeIBPTaxTabela ATabela, bool BuscaParcial) const {
  ExigirTabelaAberta();
  for (const auto& r : FItens)
    if (codigoConfere(ACodigo, *r, BuscaParcial) &&
        AEX.trimmed().compare(r->Excecao.trimmed(), Qt::CaseInsensitive) == 0 && r->Tabela == ATabela)
      return r.get();
  return nullptr;
}

// Compares the code alone and reports the first row found, whatever its exception and kind; where
// several rows share a code, the other overload tells them apart. When it returns false, the
// output arguments keep the caller's values.
bool TVUVeIBPTax::Procurar(const QString& ACodigo, QString& ex, QString& descricao, int& tabela, double& aliqFedNac,
                           double& aliqFedImp, double& aliqEstadual, double& aliqMunicipal,
                           bool BuscaParcial) const {
  ExigirTabelaAberta();
  for (const auto& r : FItens) {
    if (!codigoConfere(ACodigo, *r, BuscaParcial)) continue;
    ex = r->Excecao;
    descricao = r->Descricao;
    tabela = static_cast<int>(r->Tabela);
    aliqFedNac = r->FederalNacional;
    aliqFedImp = r->FederalImportado;
    aliqEstadual = r->Estadual;
    aliqMunicipal = r->Municipal;
    return true;
  }
  return false;
}

// ---- exports

void TVUVeIBPTax::GravarTexto(const QString& AArquivo, const QString& texto) const {
  // With nothing but blanks to write, no file is created and an existing one stays as it is.
  if (texto.trimmed().isEmpty()) return;
  QSaveFile arquivo(AArquivo);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure in
  // any of the three steps leaves the old file whole.
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(txt::ToCp1252(texto)) < 0 || !arquivo.commit())
    throw EVUVeIBPTax(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(AArquivo, arquivo.errorString()));
}

// The delimiter follows every value, the last one included, so a line ends with a delimiter before
// its CR LF. The exDSV format differs here: it puts commas only between values.
QString TVUVeIBPTax::TextoDelimitado(const QString& ADelimitador, bool AQuoted) const {
  QString texto;
  for (const auto& r : FItens) {
    for (const QString& v : valoresExportados(*r)) texto += (AQuoted ? entreAspas(v) : v) + ADelimitador;
    texto += kCRLF;
  }
  return texto;
}

void TVUVeIBPTax::Exportar(const QString& AArquivo, const QString& ADelimitador, bool AQuoted) const {
  ExigirTabelaAberta();
  GravarTexto(AArquivo, TextoDelimitado(ADelimitador, AQuoted));
}

void TVUVeIBPTax::Exportar(const QString& AArquivo, TVUVeIBPTaxExporta ATipo) const {
  ExigirTabelaAberta();
  QString texto;
  switch (ATipo) {
    case exTXT:
      for (const auto& r : FItens) {
        // Fixed columns: 10 for the code, 2 for the exception, 1 for the kind, four rates of 4 and
        // 400 for the description, 429 characters before the CR LF. Longer values are cut so that
        // the columns after them keep their place.
        texto += r->NCM.leftJustified(10, QLatin1Char(' '), true) + r->Excecao.leftJustified(2, QLatin1Char(' '), true) +
                 QString::number(static_cast<int>(r->Tabela)).leftJustified(1, QLatin1Char(' '), true);
        for (const auto& c : colunasAliquotas()) texto += aliquotaLarguraFixa((*r).*(c.second));
        texto += r->Descricao.leftJustified(400, QLatin1Char(' '), true) + kCRLF;
      }
      break;
    case exCSV:
      texto = TextoDelimitado(QStringLiteral(";"), true);
      break;
    case exDSV:
      for (const auto& r : FItens) {
        QStringList aspas;
        for (const QString& v : valoresExportados(*r)) aspas << entreAspas(v);
        texto += aspas.join(QLatin1Char(',')) + kCRLF;
      }
      break;
    case exXML: {
      texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax>");
      for (const auto& r : FItens) {
        // The form of arg with three values fills the placeholders in one pass, so a percent sign
        // inside a value is not taken for a placeholder.
        texto += QStringLiteral("<imposto><ncm>%1</ncm><ex>%2</ex><tabela>%3</tabela>")
                     .arg(r->NCM, r->Excecao, QString::number(static_cast<int>(r->Tabela)));
        for (const auto& c : colunasAliquotas())
          texto += QStringLiteral("<%1>%2</%1>").arg(c.first, comPonto((*r).*(c.second)));
        texto += QStringLiteral("<descricao>%1</descricao></imposto>").arg(txt::CodificarEntidadesHTML(r->Descricao));
      }
      texto += QStringLiteral("</IBPTax>") + kCRLF;
      break;
    }
    case exHTML: {
      // The charset named in the meta line is the one GravarTexto writes; the two have to change
      // together.
      const QStringList linhas{
          QStringLiteral("<html>"),
          QStringLiteral("<head>"),
          QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
          QStringLiteral("<title>Tabela Imposto no Cupom</title>"),
          QStringLiteral("<style type=\"text/css\">"),
          QStringLiteral("body { font-family: Arial; }"),
          QStringLiteral("th { color: #FFFFFF; background-color: #000000; font-size: 8pt; }"),
          QStringLiteral("td { font-size: 8pt; }"),
          QStringLiteral("tr.impar { background-color: #DCDCDC; }"),
          QStringLiteral("</style>"),
          QStringLiteral("</head>"),
          QStringLiteral("<body>"),
          QStringLiteral("<table>"),
          QStringLiteral("<tr>")};
      texto = linhas.join(kCRLF) + kCRLF;
      // The titles must stay in the order in which the cells are added further down.
      for (const char* titulo : {"NCM", "Exceção", "Tabela", "Aliq. Federal Nacional", "Aliq. Federal Importado",
                                 "Aliq. Estadual", "Aliq. Municipal", "Descrição"})
        texto += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(titulo)) + kCRLF;
      texto += QStringLiteral("</tr>") + kCRLF;
      int n = 0;
      for (const auto& r : FItens) {
        // Counting starts at 0, so the first, third and fifth rows get the shaded class.
        texto += (n++ % 2 == 0 ? QStringLiteral("<tr class=\"impar\">") : QStringLiteral("<tr>")) + kCRLF;
        QStringList valores{r->NCM, r->Excecao, QString::number(static_cast<int>(r->Tabela))};
        // Unlike the other exports, the page shows the rates as FloatToStr writes them, without
        // turning a comma into a point.
        for (const auto& c : colunasAliquotas()) valores << txt::FloatToStr((*r).*(c.second));
        valores << txt::CodificarEntidadesHTML(r->Descricao);
        for (const QString& v : valores) texto += QStringLiteral("<td>%1</td>").arg(v) + kCRLF;
        texto += QStringLiteral("</tr>") + kCRLF;
      }
      texto += QStringLiteral("</table>") + kCRLF + QStringLiteral("</body>") + kCRLF + QStringLiteral("</html>") +
               kCRLF;
      break;
    }
  }
  GravarTexto(AArquivo, texto);
}

// ---- web API

void TVUVeIBPTax::VerificarConfiguracaoAPI() const {
  // Called first by both queries, so an incomplete configuration raises before any request is
  // sent.
  if (Token.trimmed().isEmpty())
    throw EVUVeIBPTax(QStringLiteral("Token não foi configurado no componente VUVeIBPTax."));
  if (CNPJEmpresa.trimmed().isEmpty())
    throw EVUVeIBPTax(QStringLiteral("CNPJ não foi configurado no componente VUVeIBPTax."));
  if (!ValidarCNPJ(CNPJEmpresa)) throw EVUVeIBPTax(QStringLiteral("CNPJ configurado é inválido."));
}

QString TVUVeIBPTax::ConsultarAPI(const QString& caminho, const QList<QPair<QString, QString>>& parametros) {
  // Trailing slashes are cut because the path appended below begins with one.
  QString base = URLBaseAPI.trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QString endereco = base + caminho;
  QChar separador = QLatin1Char('?');
  for (const auto& p : parametros) {
    // Only the values are encoded; the parameter names go in as written and must be plain ASCII
    // without reserved characters.
    endereco += separador + p.first + QLatin1Char('=') + codificarValor(p.second);
    separador = QLatin1Char('&');
  }
  HTTPGet(emCp1252(endereco));
  // The answer is brought down to Windows-1252 even when it came as UTF-8, so the DTO texts, the
  // raw JSON among them, hold only characters of that code page.
  return emCp1252(DecodificarResposta());
}

namespace {
// The unit value with at most two decimals and a point.
QString valorParametro(double valor) {
  // Decimals appear only when needed: 10 gives 10, 4.5 gives 4.5 and 1.234 gives 1.23.
  return txt::FormatFloat(QStringLiteral("0.##"), valor).replace(QLatin1Char(','), QLatin1Char('.'));
}
}  // namespace

TVUVeIBPTaxProdutoDTO TVUVeIBPTax::API_ConsultarProduto(const QString& ANCM, const QString& AUF, int AExcecao,
                                                       const QString& ACodigoProprio,
                                                       const QString& ADescricaoProduto,
                                                       const QString& AUnidadeMedida, double AValorUnitario,
                                                       const QString& AGtin) {
  VerificarConfiguracaoAPI();
  if (ANCM.trimmed().isEmpty()) throw EVUVeIBPTax(QStringLiteral("NCM não foi informado."));
  if (AUF.trimmed().isEmpty()) throw EVUVeIBPTax(QStringLiteral("UF não foi informado."));
  // Zero is a valid value meaning no exception, and it is sent as ex=0.
  if (AExcecao < 0)
    throw EVUVeIBPTax(QStringLiteral("Informe 0 quando não houver exceção ou o código da exceção."));
  QList<QPair<QString, QString>> parametros{{QStringLiteral("token"), Token},
                                            {QStringLiteral("cnpj"), somenteDigitos(CNPJEmpresa)},
                                            {QStringLiteral("codigo"), ANCM},
                                            {QStringLiteral("uf"), AUF},
                                            {QStringLiteral("ex"), QString::number(AExcecao)},
                                            {QStringLiteral("descricao"), ADescricaoProduto},
                                            {QStringLiteral("unidadeMedida"), AUnidadeMedida},
                                            {QStringLiteral("valor"), valorParametro(AValorUnitario)},
                                            {QStringLiteral("gtin"), AGtin}};
  // The other texts are sent even when empty; the caller's own code is added only when there is
  // one.
  if (!ACodigoProprio.trimmed().isEmpty()) parametros.append({QStringLiteral("codigoInterno"), ACodigoProprio});
  TVUVeIBPTaxProdutoDTO dto;
  const QString resposta = ConsultarAPI(QStringLiteral("/api/v1/produtos"), parametros);
  // lerResposta fills the shared fields through the reference and hands back the parsed object for
  // the one field that products have on their own. If the answer is no JSON object, EX is 0 and
  // only dto.JSON tells what came back.
  dto.EX = inteiro(lerResposta(resposta, dto), "EX");
  return dto;
}

TVUVeIBPTaxServicoDTO TVUVeIBPTax::API_ConsultarServico(const QString& ANBS_LC116, const QString& AUF,
                                                       const QString& ADescricaoServico,
                                                       const QString& AUnidadeMedida, double AValorUnitario) {
  VerificarConfiguracaoAPI();
  if (ANBS_LC116.trimmed().isEmpty()) throw EVUVeIBPTax(QStringLiteral("Código NBS/LC-116 não foi informado."));
  if (AUF.trimmed().isEmpty()) throw EVUVeIBPTax(QStringLiteral("UF não foi informado."));
  // Same parameters as for a product, less exception, GTIN and own code, which a service query
  // does not take.
  const QList<QPair<QString, QString>> parametros{{QStringLiteral("token"), Token},
                                                  {QStringLiteral("cnpj"), somenteDigitos(CNPJEmpresa)},
                                                  {QStringLiteral("codigo"), ANBS_LC116},
                                                  {QStringLiteral("uf"), AUF},
                                                  {QStringLiteral("descricao"), ADescricaoServico},
                                                  {QStringLiteral("unidadeMedida"), AUnidadeMedida},
                                                  {QStringLiteral("valor"), valorParametro(AValorUnitario)}};
  TVUVeIBPTaxServicoDTO dto;
  const QString resposta = ConsultarAPI(QStringLiteral("/api/v1/servicos"), parametros);
  // Tipo is the field read only for services; it stays empty when the answer lacks it.
  dto.Tipo = texto(lerResposta(resposta, dto), "Tipo");
  return dto;
}

}  // namespace dfe
