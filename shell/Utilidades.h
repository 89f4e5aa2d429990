#pragma once
// The small self-contained routines the whole program calls: text and number
// clean-up, the Brazilian document numbers CPF and CNPJ, digests and encodings,
// a JSON value lookup, files and folders, processes (among them starting the
// companion program), this computer's names and addresses, network
// reachability, the standard question boxes and the SAT server log.
//
// Routines that open windows other than message boxes (the loading window, the
// form helpers) are in shell/UtilidadesFormularios.h.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {
class Field;
}

// ----- text and numbers

// The characters 0 to 9 of the text, in order (two names, one routine).
QString SomenteNumeros(const QString& texto);
QString SomenteDigitos(const QString& texto);
// The text trimmed, without the characters ' * - ( ) [ ] { } " / |.
QString RemoverCaracteresEspeciais(const QString& texto);
// The accented letters of Portuguese (ÁÂÃÉÊÍÓÕÔÚÇ and their lower case) without
// their accent; every other character (À, ü ...) unchanged.
QString RemoverAcentos(const QString& texto);
// The parts between the separators, each trimmed. Empty parts between two
// separators remain; a separator at the very end gives an empty last part; an
// empty text gives no part; an empty separator gives the whole text as one part.
QStringList SepararTexto(const QString& texto, const QString& separador);
QStringList DividirTexto(const QString& texto, const QString& separador);
// The whole text when it has at most n characters; otherwise its beginning up to
// and including the last blank at or before position n; empty when there is none.
QString CortarNoEspaco(const QString& texto, int n);
// True when the text is empty after trimming.
bool TextoVazio(const QString& texto);
// True when the text converts to a 32-bit integer.
bool EhInteiro(const QString& texto);
// The text trimmed, without the thousands separator (".").
QString RemoverSeparadorMilhar(const QString& texto);
// A number written the Brazilian way ("1.234,5") as "1234.50" for n = 2: no
// thousands separator, n decimals, a point as decimal separator. A text that is
// not a number raises std::invalid_argument.
QString FormatarTextoPonto(const QString& texto, int casasDecimais);
// The folder with a trailing separator: "/" is appended unless the path already
// ends with "/" or with a backslash (paths written the Windows way stay as they are).
QString IncluirBarraFinal(const QString& caminho);

// ----- documents
bool CPFValido(const QString& texto);
bool CNPJValido(const QString& texto);
// While a CPF or CNPJ is typed into a record form: the digits of the field's
// text written through the mask ("9" takes the next digit, any other mask
// character is copied, the walk ends when the digits run out); without a mask
// the digits alone. Does nothing unless the field's data set is editing or
// inserting.
void FormatarCampoDocumento(db::Field& campo, const QString& mascara = QString());

// ----- digests and encodings
// MD5 of the text taken as ASCII (other characters as "?"), 32 upper-case hex digits.
QString MD5Hex(const QString& texto);
// CRC-16/CCITT-FALSE (polynomial 0x1021, initial value 0xFFFF, no reflection,
// no final inversion) over the low byte of each character.
quint16 CalcularCRC16(const QString& texto);
// The file's bytes in standard Base64, with CR LF between lines of 76
// characters. A file that cannot be read raises std::runtime_error.
QString ArquivoParaBase64(const QString& arquivo);
// The bytes of a memory stream decoded with the encoding (ANSI: Windows-1252;
// ASCII: bytes above 127 as "?"; Unicode: UTF-16 little endian).
enum class Codificacao { ANSI, ASCII, UTF8, Unicode, BigEndianUnicode };
QString LerTextoStream(const QByteArray& stream, Codificacao codificacao);
// The value of the first member named chave (trimmed, letter case ignored) that
// gives a non-empty text, searching nested objects first where they appear;
// arrays are not searched. Strings give their content, numbers and booleans
// their JSON text, null and arrays nothing. Any error gives the empty text.
QString LerValorJSON(const QString& json, const QString& chave);

// ----- files and folders
// Relative paths are taken from the program's folder.
//
// Creates the folder with its parents; when it still does not exist shows
// "Diretório "<pasta>" não encontrado." and ends the user's action quietly.
void GarantirDiretorio(const QString& pasta);
// Deletes the folder's entries that match "*." + extensao ("*" or empty: every
// entry; sub-folders are emptied the same way, whatever their files), then the
// folder itself. True unless something could not be deleted; true for a folder
// that does not exist.
bool ApagarDiretorio(const QString& pasta, const QString& extensao);
// Deletes the files of the folder (not of its sub-folders), reporting
// "Erro ao deletar  <arquivo>" for each one that cannot be deleted, then moves
// the folder to the trash (ExcluirPasta).
void ApagarArquivosPasta(const QString& pasta);
// Moves the folder with everything in it to the desktop trash (removing it for
// good where there is no trash). False when the folder does not exist.
bool ExcluirPasta(const QString& pasta);
// The names (without path) of the files that match the mask of the path
// ("/dados/xml/*.xml"), in one folder; "*.*" matches every name; letter case is ignored.
QStringList ListarArquivos(const QString& caminhoComMascara);
// Appends the files of the folder (and of its sub-folders at every depth when
// descer is set) to the list as folder + "/" + name, in lower case when
// minusculas is set, else in upper case.
void ListarArquivosRecursivo(QStringList& lista, const QString& pasta, bool descer, bool minusculas);
// True when the folder or one below it holds at least one file.
bool ExistemArquivosPasta(const QString& pasta);
// The first entry of the list that contains the text; the text itself when none does.
QString LocalizarArquivoNaLista(const QStringList& lista, const QString& texto);
// The file version "a.b.c.d" that our programs carry inside their executable
// (a version mark written into the program when it is built, the Linux
// counterpart of a version resource); "1.0.0.0" when the file has none or
// cannot be read.
QString VersaoArquivo(const QString& arquivo);
QString VersaoExecutavel(const QString& arquivo);
// The running program's own file version.
QString VersaoProgramaAtual();

// ----- processes
// The companion programs and their executable file names, read from
// configuracao.ini [GERAL] (the Linux names when the key is missing or empty):
//   Integracao     EXECUTAVEL_INTEGRACAO   "sinkora"       (Sinkora, online orders and backups)
//   PainelChamada  EXECUTAVEL_PAINEL       "zandripainel"  (the order-call panel)
//   Sincronizador  EXECUTAVEL_SYNC         "zandrisync"    (the older sync server)
//   Suporte        EXECUTAVEL_SUPORTE      "anydesk"       (remote support)
enum class ProgramaExterno { Integracao, PainelChamada, Sincronizador, Suporte };
QString ExecutavelPrograma(ProgramaExterno programa);
// True when a running process's executable has that file name (letter case ignored).
bool ProcessoEmExecucao(const QString& executavel);
// Ends every running process whose executable file name or full path equals
// the name (letter case ignored) and that is this installation's: it runs as
// this same user and its executable lies in the program's folder (other
// users' instances and those of other folders on the machine keep running).
// The outcome of the last termination; false when no process matched.
bool EncerrarProcesso(const QString& executavel);
// Starts a program with its arguments (never through a shell) in the given
// folder (the program's folder when empty); true when it started.
bool IniciarPrograma(const QString& programa, const QStringList& argumentos = QStringList(),
                     const QString& pasta = QString());
// Starts the companion program from the program's folder (or from the path
// the setting names) when its file is there and it is not running yet.
void IniciarProgramaIntegracao();

// ----- this computer and the network
QString NomeComputador();
// This computer's name as the terminal name (TERMINAL.NOME, VENDAITEM.NOME_TERMINAL).
QString NomeTerminal();
QString NomeHost();
// This computer's IPv4 address on the network ("a.b.c.d"; loopback addresses
// are passed over, see os::SystemService::localIPv4).
QString EnderecoIPLocal();
// The first IPv4 address of the name; "localhost" and this computer's own host
// name give EnderecoIPLocal. A name that does not resolve raises std::runtime_error.
QString ResolverEnderecoIP(const QString& host);
// Result codes of TestarConexaoTCP besides 0 (connected) and the system's
// error numbers (errno) of a refused or failed connection.
constexpr int kConexaoErroSemCodigo = 1;         // the system reported an error without a code
constexpr int kConexaoTempoEsgotado = 10;        // no connection within the time-out
constexpr int kConexaoHostDesconhecido = 11001;  // the host name does not resolve
// Opens a TCP connection to the host and port within the time-out (ms),
// running pending window events while it waits. 0 when connected, otherwise
// one of the codes above. An empty host shows "Host inválido", port 0 "Porta
// inválida", and either ends the user's action quietly, as does the program
// closing down while it waits.
int TestarConexaoTCP(int tempoLimiteMs, const QString& host, int porta);
// True when port 80 of the web site of configuracao.ini [GERAL]
// SITE_TESTE_INTERNET (default "www.google.com") answers within 6000 ms. Never raises.
bool InternetDisponivel();
QString SiteTesteInternet();
// Sends an HTTP HEAD request through the one HTTP client (redirects followed,
// the client's time-outs; any thread). tamanho is the answer's content length
// (-1 when it names none); true when it is above 0, false when the server
// answers with an HTTP error status. No answer at all raises std::runtime_error.
bool UrlDisponivel(const QString& url, qint64& tamanho);

// ----- questions and messages
// Yes/No question captioned "ZandriFood - Pergunta", No as the default; true on Yes.
bool Pergunta(const QString& texto);
// Yes/No question with the caption; the default button is No when padraoNao is set.
bool PerguntaSimNao(const QString& texto, const QString& titulo, bool padraoNao);
// Writes the text to the daily log as information and shows it in the
// program's information box TfrmMensagem ("Tremolin Food - INFORMA"), modally
// through ExibirModal.
void ExibirMensagemInforma(const QString& texto);

// ----- logging
// Appends "dd/mm/yyyy hh:nn:ss" + two blanks + the tag padded to 30 + the text
// to pasta + "ServerSAT_" + ddmmyyyy + ".log" (Windows-1252, CR LF).
void GravarLogServerSAT(const QString& pasta, const QString& tag, const QString& texto);
