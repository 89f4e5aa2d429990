/* A SAT device library for the tests (never a manufacturer's): the sixteen
 * functions of the device interface with C linkage, answering as a device in
 * operation would, in the device's "|"-separated form (session, return code,
 * for sales and cancellations the four-digit error code, message, tax
 * authority's code and message, then the command's data):
 *
 *   EnviarDadosVenda       06000, field 6 the CF-e in Base64: the application's
 *                          data completed as the device does (key, numbers,
 *                          dates, item and total amounts, change, signature);
 *                          a missing application tag gives 06010
 *   CancelarUltimaVenda    07000, field 6 the cancellation CF-e in Base64
 *                          (07002 when the key is not the last sale's)
 *   TesteFimAFim           09000, field 5 the test CF-e in Base64
 *   ConsultarStatusOperacional 10000 in 28 fields (27 without LISTA_FINAL)
 *   ExtrairLogs            15000, field 5 the log in Base64
 *   ConsultarNumeroSessao  the stored answer of that earlier session (11003
 *                          when there is none); ConsultarUltimaSessaoFiscal the
 *                          answer of the last sale or cancellation
 *
 * The answer memory is the library's: valid until the next call.
 *
 * A control interface for the tests (KVSAT_*, found with dlsym) sets
 * scenarios and records each call with its arguments:
 *   KVSAT_Cenario("outra_sessao", "N")        the next answer carries session N
 *   KVSAT_Cenario("outra_sessao_vezes", "K")  ... the next K answers
 *   KVSAT_Cenario("codificacao", "WINDOWS-1252" | "UTF-8")
 *   KVSAT_Cenario("ocupado", "1")             every command answers xx098
 *   KVSAT_Cenario("status_campos", "27" | "28")
 *   KVSAT_Cenario("data_hora", "yyyymmddhhnnss")  the device clock ("" = real)
 *   KVSAT_Cenario("codigo_ativacao", "...")   refuse other codes with xx001
 *   KVSAT_Cenario("esquecer_sessoes", "1")    keep no answer for a later session query
 *   KVSAT_Cenario("regime_tributario", "3")   the issuer's cRegTrib in the CF-e ("1" by default)
 *
 * Built also without TesteFimAFim (SEM_TESTE_FIM_A_FIM) and without
 * ConsultarUltimaSessaoFiscal (SEM_ULTIMA_SESSAO_FISCAL), standing for
 * libraries that lack a required or the optional function. */
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Plays a SAT device in memory. Each exported command first logs its arguments with registrar,
   then lets recusa answer for a busy device or a wrong code, and otherwise builds its reply
   through responder, which stores the text before entregar hands it out. A sale is parsed with
   libxml2, completed inside the same tree, cut out as text, signed with fixed values and sent in
   Base64. g_venda carries the last sale over to a later cancellation, and g_nCFe numbers the
   documents. State sits in file statics without locks, so calls have to come one at a time; the
   KVSAT_* functions change, read and reset it. */
#define EXPORTA __attribute__((visibility("default")))

/* ----- state */

enum { MAX_GUARDADAS = 64, MAX_ARGS = 5 };

/* One slot of the session memory. The slot owns texto, and a NULL texto marks a slot not yet used. */
struct Guardada {
  int sessao;
  char* texto; /* UTF-8, the session's own number in front */
};

/* One recorded call. The arguments are kept as text whatever their C type, an int in decimal, and
   the record owns the strings until limparChamadas frees them. */
struct Chamada {
  char* funcao;
  int nargs;
  char* args[MAX_ARGS];
};

/* What a cancellation needs from the sale it cancels. emitir fills it for real sales;
   CancelarUltimaVenda clears existe alone, so chave stays readable for the status answer. */
struct UltimaVenda {
  int existe;
  /* The 44 digits and the terminator, without the "CFe" prefix that requests and answers carry. */
  char chave[45];
  /* Text as the XML writes it: eight digits yyyymmdd and six digits hhnnss. */
  char dEmi[9], hEmi[7];
  char emitCNPJ[32], emitIE[32], emitIM[32];
  char destDoc[32];
  char vCFe[32];
};

/* Owner of the text last returned to the application; entregar frees it before making the next
   one. */
static char* g_resposta;
/* A ring of the last 64 answers: the 65th stored answer overwrites the first. */
static struct Guardada g_guardadas[MAX_GUARDADAS];
static int g_proximaGuardada;
/* A separate copy, so the last sale or cancellation survives after the ring has overwritten its
   slot. */
static char* g_ultimaFiscal;
static struct Chamada* g_chamadas;
static int g_nChamadas, g_capChamadas;
/* One counter for sales, end-to-end tests and cancellations alike. It is raised before use, so the
   first document is number 1. */
static int g_nCFe;
static struct UltimaVenda g_venda;

/* The replacement session number, and how many coming answers still have to carry it. */
static int g_outraSessao, g_outraSessaoVezes;
static int g_cp1252;
static int g_ocupado;
static int g_statusCampos = 28;
/* Fourteen digits and the terminator, or empty for the real clock. */
static char g_dataHora[15];
/* Empty means that no code is checked. */
static char g_codigoAtivacao[64];
static char g_regimeTributario[4] = "1"; /* the issuer's regime the device writes */
static int g_esquecerSessoes;

static const char* const NSERIE = "900004019";
static const char* const CUF = "35";

/* ----- small helpers */

static char* duplicar(const char* s) {
  /* A NULL string is copied as an empty one, so an argument passed as NULL is later read back as
     "". */
  size_t n = strlen(s ? s : "");
  char* r = malloc(n + 1);
  memcpy(r, s ? s : "", n + 1);
  return r;
}

/* Measures first and writes second, so the text can have any length. The first vsnprintf uses up
   its argument list, which is why it works on a copy. The caller frees the result. */
static char* vformatar(const char* fmt, va_list a) {
  va_list b;
  va_copy(b, a);
  int n = vsnprintf(NULL, 0, fmt, b);
  va_end(b);
  char* r = malloc((size_t)n + 1);
  vsnprintf(r, (size_t)n + 1, fmt, a);
  return r;
}

/* The attribute lets the compiler check the arguments against the format at each call. */
static char* formatar(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static char* formatar(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  char* r = vformatar(fmt, a);
  va_end(a);
  return r;
}

/* Every three bytes, or the rest of them, become four characters: 4 bytes need 8 characters plus
   the terminator. The caller frees the result. */
static char* base64(const unsigned char* d, size_t n) {
  static const char t[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  char* r = malloc(4 * ((n + 2) / 3) + 1);
  size_t j = 0;
  for (size_t i = 0; i < n; i += 3) {
    /* Bytes past the end count as zero and their characters are replaced by '='. The single byte
       0x4D gives 19 and 16, that is "TQ==". */
    unsigned v = (unsigned)d[i] << 16 | (i + 1 < n ? (unsigned)d[i + 1] << 8 : 0) | (i + 2 < n ? d[i + 2] : 0);
    r[j++] = t[v >> 18 & 63];
    r[j++] = t[v >> 12 & 63];
    r[j++] = i + 1 < n ? t[v >> 6 & 63] : '=';
    r[j++] = i + 2 < n ? t[v & 63] : '=';
  }
  r[j] = 0;
  return r;
}

/* UTF-8 to Windows-1252: Portuguese letters are all in the Latin-1 range. */
static char* paraCp1252(const char* s) {
  /* The source length is enough, since a sequence of two or more bytes shrinks to one. */
  char* r = malloc(strlen(s) + 1);
  size_t j = 0;
  for (const unsigned char* p = (const unsigned char*)s; *p;) {
    if (*p < 0x80) {
      r[j++] = (char)*p++;
    } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      /* Joins five bits of the first byte and six of the second: C3 A7 gives 0xE7, the letter ç. */
      unsigned c = (unsigned)(*p & 0x1F) << 6 | (p[1] & 0x3F);
      r[j++] = c <= 0xFF ? (char)c : '?';
      p += 2;
    } else {
      /* Anything else becomes a single '?'. The loop below skips the continuation bytes, so a
         three-byte character does not turn into three marks. */
      r[j++] = '?';
      for (++p; (*p & 0xC0) == 0x80; ++p) {
      }
    }
  }
  r[j] = 0;
  return r;
}

/* The device clock as "yyyymmddhhnnss". */
static void agora(char out[15]) {
  /* A fixed clock makes keys and dates repeatable. The copy takes the terminator too, as
     KVSAT_Cenario stores either 14 characters or an empty text. */
  if (g_dataHora[0]) {
    memcpy(out, g_dataHora, 15);
    return;
  }
  time_t t = time(NULL);
  struct tm tm;
  localtime_r(&t, &tm);
  strftime(out, 15, "%Y%m%d%H%M%S", &tm);
}

/* tipos has one letter per argument, 'i' for an int and any other for a string, and must match
   what follows, because va_arg reads by it. Commands call this before recusa, so refused calls are
   recorded as well. */
static void registrar(const char* funcao, const char* tipos, ...) {
  if (g_nChamadas == g_capChamadas) {
    /* Room grows 16, 32, 64 and so on. The array may move here, but the strings it points to stay
       where they are. */
    g_capChamadas = g_capChamadas ? 2 * g_capChamadas : 16;
    g_chamadas = realloc(g_chamadas, (size_t)g_capChamadas * sizeof *g_chamadas);
  }
  struct Chamada* c = &g_chamadas[g_nChamadas++];
  c->funcao = duplicar(funcao);
  c->nargs = 0;
  va_list a;
  va_start(a, tipos);
  for (const char* t = tipos; *t && c->nargs < MAX_ARGS; ++t) {
    if (*t == 'i')
      c->args[c->nargs++] = formatar("%d", va_arg(a, int));
    else
      c->args[c->nargs++] = duplicar(va_arg(a, const char*));
  }
  va_end(a);
}

/* The answer handed out: the scenario's session in place of the sent one,
 * in the scenario's encoding. */
static const char* entregar(const char* texto) {
  /* texto must not be the answer handed out before, which is released here. Callers pass either a
     text of their own or one from the session memory. */
  free(g_resposta);
  const char* corpo = texto;
  char* trocado = NULL;
  /* The count goes down with each answer, including refusals and replayed sessions. */
  if (g_outraSessaoVezes > 0) {
    --g_outraSessaoVezes;
    /* What stands before the first '|' is the session. With 99 as the other session,
       "12|08000|..." goes out as "99|08000|...". */
    const char* barra = strchr(texto, '|');
    trocado = formatar("%d%s", g_outraSessao, barra ? barra : "");
    corpo = trocado;
  }
  /* The conversion comes last, on the complete text; the stored copy remains in UTF-8 and can be
     replayed in either encoding. */
  g_resposta = g_cp1252 ? paraCp1252(corpo) : duplicar(corpo);
  free(trocado);
  return g_resposta;
}

/* Keeps the answer under its true session, so a scenario that alters the delivered text leaves the
   memory untouched. */
static void guardar(int sessao, const char* texto, int fiscal) {
  /* Leaves before the fiscal copy too: answers stored earlier remain, but new sales and
     cancellations do not replace g_ultimaFiscal. */
  if (g_esquecerSessoes) return;
  struct Guardada* g = &g_guardadas[g_proximaGuardada];
  /* An unused slot holds NULL, which free accepts. */
  free(g->texto);
  g->sessao = sessao;
  g->texto = duplicar(texto);
  g_proximaGuardada = (g_proximaGuardada + 1) % MAX_GUARDADAS;
  if (fiscal) {
    free(g_ultimaFiscal);
    g_ultimaFiscal = duplicar(texto);
  }
}

/* A command's answer: "<session>|<rest>", stored for a later session query. */
static const char* responder(int sessao, int fiscal, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
/* fmt begins with the return code: session 7 with "08000|..." becomes "7|08000|...". A non-zero
   fiscal also makes this the last fiscal answer. Storing comes before delivery because entregar
   may change the session or the encoding. The result points to g_resposta, so the local text can
   be freed. */
static const char* responder(int sessao, int fiscal, const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  char* resto = vformatar(fmt, a);
  va_end(a);
  char* texto = formatar("%d|%s", sessao, resto);
  free(resto);
  guardar(sessao, texto, fiscal);
  const char* r = entregar(texto);
  free(texto);
  return r;
}

/* The refusals every command shares: a busy device and a wrong activation
 * code. Sales and cancellations carry the error-code field. NULL: go on. */
static const char* recusa(int sessao, int familia, int comErro, const char* codigo) {
  /* familia gives the first two digits of the code: 6 yields 06098 when busy and 06001 for a wrong
     code. Busy is tested first. A NULL codigo skips the code check, as does an empty
     g_codigoAtivacao. */
  const char* erro = comErro ? "0000|" : "";
  char* texto = NULL;
  if (g_ocupado)
    texto = formatar("%d|%02d098|%sSAT em processamento. Tente novamente.||", sessao, familia, erro);
  else if (codigo && g_codigoAtivacao[0] && strcmp(codigo, g_codigoAtivacao) != 0)
    texto = formatar("%d|%02d001|%sCódigo de ativação inválido||", sessao, familia, erro);
  if (!texto) return NULL;
  /* Goes straight to entregar, so a refusal is not stored and a later session query will not find
     it. */
  const char* r = entregar(texto);
  free(texto);
  return r;
}

/* ----- the CF-e of a sale */

static xmlNodePtr filho(xmlNodePtr pai, const char* nome) {
  /* Looks at direct children and returns the first match. A NULL parent gives NULL, which lets
     calls be chained through optional groups without a test at each step. */
  for (xmlNodePtr n = pai ? pai->children : NULL; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && strcmp((const char*)n->name, nome) == 0) return n;
  return NULL;
}

/* The element's text as a number; 0 when absent. */
static double valor(xmlNodePtr pai, const char* nome) {
  xmlNodePtr n = filho(pai, nome);
  if (!n) return 0;
  /* libxml2 returns a copy of the content here, which the caller has to release with xmlFree. */
  xmlChar* t = xmlNodeGetContent(n);
  double v = t ? strtod((const char*)t, NULL) : 0;
  xmlFree(t);
  return v;
}

/* out is left empty when the element is absent and is cut at tam - 1 characters when the text is
   longer, so it is a terminated string in each case. */
static void texto(xmlNodePtr pai, const char* nome, char* out, size_t tam) {
  out[0] = 0;
  xmlNodePtr n = filho(pai, nome);
  if (!n) return;
  xmlChar* t = xmlNodeGetContent(n);
  snprintf(out, tam, "%s", t ? (const char*)t : "");
  xmlFree(t);
}

/* Rounds to cents with halves away from zero. The cast drops the fraction, so 2.346 becomes 235.1,
   then 235, then 2.35; a negative value needs the half subtracted instead. */
static double arredondar(double v) { return (double)(long long)(v * 100 + (v < 0 ? -0.5 : 0.5)) / 100; }

static xmlNodePtr novo(xmlDocPtr doc, const char* nome, const char* conteudo) {
  /* The node belongs to no parent until antes, depois or xmlAddChild links it; from then on
     xmlFreeDoc releases it with the tree. A NULL conteudo makes an empty element. */
  return xmlNewDocNode(doc, NULL, (const xmlChar*)nome, (const xmlChar*)conteudo);
}
/* Repeated calls with the same ref keep the order of the calls. */
static void antes(xmlNodePtr ref, xmlNodePtr n) { xmlAddPrevSibling(ref, n); }
/* Returns the inserted node so that the next one can be chained after it; repeated calls with the
   same ref would reverse the order. */
static xmlNodePtr depois(xmlNodePtr ref, xmlNodePtr n) { return xmlAddNextSibling(ref, n); }
static xmlNodePtr novoValor(xmlDocPtr doc, const char* nome, double v) {
  char b[32];
  snprintf(b, sizeof b, "%.2f", arredondar(v));
  return novo(doc, nome, b);
}

/* The application tags the device needs; the first one missing, or NULL. */
static const char* faltando(xmlNodePtr raiz) {
  /* Tests presence, not content. emitir and completarItem insert beside several of these tags
     (CNPJ, numeroCaixa, IE, vUnCom, indRegra) without testing them again, so taking one off the
     lists would leave them with a NULL reference. The result is a literal that needs no freeing. */
  static const char* const ide[] = {"CNPJ", "signAC", "numeroCaixa"};
  static const char* const emit[] = {"CNPJ", "IE", "indRatISSQN"};
  static const char* const prod[] = {"cProd", "xProd", "CFOP", "uCom", "qCom", "vUnCom", "indRegra"};
  if (!raiz || strcmp((const char*)raiz->name, "CFe") != 0) return "CFe";
  xmlNodePtr inf = filho(raiz, "infCFe");
  if (!inf) return "infCFe";
  if (!xmlHasProp(inf, (const xmlChar*)"versaoDadosEnt")) return "infCFe/versaoDadosEnt";
  xmlNodePtr n = filho(inf, "ide");
  if (!n) return "ide";
  for (size_t i = 0; i < sizeof ide / sizeof *ide; ++i)
    if (!filho(n, ide[i])) return ide[i];
  n = filho(inf, "emit");
  if (!n) return "emit";
  for (size_t i = 0; i < sizeof emit / sizeof *emit; ++i)
    if (!filho(n, emit[i])) return emit[i];
  if (!filho(inf, "dest")) return "dest";
  if (!filho(inf, "det")) return "det";
  /* Each item is checked, not just the first one found above. */
  for (xmlNodePtr d = inf->children; d; d = d->next) {
    if (d->type != XML_ELEMENT_NODE || strcmp((const char*)d->name, "det") != 0) continue;
    xmlNodePtr p = filho(d, "prod");
    if (!p) return "prod";
    for (size_t i = 0; i < sizeof prod / sizeof *prod; ++i)
      if (!filho(p, prod[i])) return prod[i];
    if (!filho(d, "imposto")) return "imposto";
  }
  if (!filho(inf, "total")) return "total";
  n = filho(inf, "pgto");
  if (!n) return "pgto";
  /* The first payment alone is checked; in the others a missing vMP counts as 0 when the payments
     are added. */
  xmlNodePtr mp = filho(n, "MP");
  if (!mp) return "MP";
  if (!filho(mp, "cMP")) return "cMP";
  if (!filho(mp, "vMP")) return "vMP";
  return NULL;
}

/* Modulo 11 over exactly 43 digits, with weights 2 to 9 repeating from the right. A remainder of 4
   gives digit 7; remainders 0 and 1 would give 11 and 10, and both become 0. */
static int digitoChave(const char* chave43) {
  int soma = 0, peso = 2;
  for (int i = 42; i >= 0; --i) {
    soma += (chave43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  int r = 11 - soma % 11;
  return r >= 10 ? 0 : r;
}

/* The access key of the next CF-e; fills cNF and cDV. */
static void gerarChave(const char* dataHora, const char* cnpj, int sessao, char chave[45], char cNF[7], char* cDV) {
  /* Drops punctuation and stops at 14 digits, so a formatted CNPJ yields the same key as a plain
     one. */
  char digitos[15] = "";
  size_t j = 0;
  for (const char* p = cnpj; *p && j < 14; ++p)
    if (*p >= '0' && *p <= '9') digitos[j++] = *p;
  digitos[j] = 0;
  /* A number that can be worked out again from the session and the counter: session 1 and document
     1 give 7919 + 104729 = 112648. llabs keeps the sign out for a negative session, and the modulo
     keeps six digits. */
  snprintf(cNF, 7, "%06lld", llabs((long long)sessao * 7919 + (long long)g_nCFe * 104729) % 1000000);
  /* Holds 2 + 4 + 14 + 2 + 9 + 6 + 6 = 43 digits and the terminator. dataHora + 2 skips the
     century, so 20240502... contributes 2405; a short CNPJ is filled with zeros on the left. */
  char base[44];
  snprintf(base, sizeof base, "%s%.4s%014lld59%s%06d%s", CUF, dataHora + 2, atoll(digitos), NSERIE, g_nCFe, cNF);
  *cDV = (char)('0' + digitoChave(base));
  snprintf(chave, 45, "%s%c", base, *cDV);
}

/* The same text goes into the documents and into the last field of the sale and cancellation
   answers. */
static const char* const ASSINATURA_QR = "UmVzcG9zdGEgZGUgdGVzdGUgZG8gU0FU";

/* The digest, signature and certificate are fixed texts, not computed from the document. What
   varies is the key in the Reference, which must match the Id of infCFe. The caller frees the
   result. */
static char* assinatura(const char* chave) {
  return formatar(
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"#CFe%s\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
      "<DigestValue>dGVzdGU=</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>dGVzdGU=</SignatureValue>"
      "<KeyInfo><X509Data><X509Certificate>dGVzdGU=</X509Certificate></X509Data></KeyInfo></Signature>",
      chave);
}

/* The amounts the device works out for one item; adds them to the totals. */
struct Totais {
  /* Sums over the items, starting from zero in emitir. vItens adds the net item amounts, while
     vProd adds them before discount and other charges. */
  double vProd, vDesc, vOutro, vICMS, vPIS, vCOFINS, vItens;
};

static void imposto(xmlDocPtr doc, xmlNodePtr grupo, const char* aliquota, const char* nomeValor, double base,
                    double* soma) {
  /* The groups inside a tax differ by its code, so this looks for whichever child carries the
     rate. One without a rate gets no amount and adds nothing to the sum. */
  for (xmlNodePtr g = grupo ? grupo->children : NULL; g; g = g->next) {
    xmlNodePtr p = g->type == XML_ELEMENT_NODE ? filho(g, aliquota) : NULL;
    if (!p) continue;
    /* A base in the application's data wins over the item's net amount. */
    double bc = filho(g, "vBC") ? valor(g, "vBC") : base;
    /* A base of 89.90 at 1.65 gives 1.48335, written as 1.48. */
    double v = arredondar(bc * valor(g, aliquota) / 100);
    /* The amount becomes a child of g, right after its rate, so the walk over the siblings of g is
       not disturbed. */
    depois(p, novoValor(doc, nomeValor, v));
    *soma += v;
  }
}

/* Relies on faltando having accepted the item. The amounts are read before the new elements are
   inserted. */
static void completarItem(xmlDocPtr doc, xmlNodePtr det, struct Totais* t) {
  xmlNodePtr prod = filho(det, "prod");
  /* The product is rounded before discounts and charges are applied: 10.5 at 5.432 is 57.036, so
     57.04. */
  double vProd = arredondar(valor(prod, "qCom") * valor(prod, "vUnCom"));
  double vDesc = valor(prod, "vDesc"), vOutro = valor(prod, "vOutro");
  double vItem = arredondar(vProd - vDesc + vOutro);
  depois(filho(prod, "vUnCom"), novoValor(doc, "vProd", vProd));
  /* vItem goes after the last optional field present: vOutro, else vDesc, else indRegra, which
     faltando guarantees. */
  xmlNodePtr ultimo = filho(prod, "vOutro") ? filho(prod, "vOutro")
                      : filho(prod, "vDesc") ? filho(prod, "vDesc")
                                             : filho(prod, "indRegra");
  depois(ultimo, novoValor(doc, "vItem", vItem));
  xmlNodePtr imp = filho(det, "imposto");
  imposto(doc, filho(imp, "ICMS"), "pICMS", "vICMS", vItem, &t->vICMS);
  imposto(doc, filho(imp, "PIS"), "pPIS", "vPIS", vItem, &t->vPIS);
  imposto(doc, filho(imp, "COFINS"), "pCOFINS", "vCOFINS", vItem, &t->vCOFINS);
  t->vProd += vProd;
  t->vDesc += vDesc;
  t->vOutro += vOutro;
  t->vItens += vItem;
}

/* Completes the application's CF-e as the device does. Returns the CF-e
 * (no declaration, as devices send it) in Base64 and fills the answer's
 * fields; NULL with the missing tag in e->falta. */
struct Emissao {
  /* falta is filled when emitir returns NULL, the other fields when it succeeds; the two sets are
     not valid together. */
  char dataHora[15];
  char chave[45];
  char vCFe[32];
  char destDoc[32];
  char falta[64];
};

/* Shared by sales and end-to-end tests. The document is validated before the counter moves, so a
   refused one uses up no number. The caller frees the Base64 text. */
static char* emitir(const char* dados, int sessao, int teste, struct Emissao* e) {
  /* A NULL text is read as an empty one, which does not parse and is reported as a missing CFe. */
  xmlDocPtr doc = xmlReadMemory(dados ? dados : "", (int)strlen(dados ? dados : ""), NULL, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc) : NULL;
  const char* f = doc ? faltando(raiz) : "CFe";
  if (f) {
    snprintf(e->falta, sizeof e->falta, "%s", f);
    /* Also reached with a NULL doc after a failed parse, which xmlFreeDoc accepts. */
    xmlFreeDoc(doc);
    return NULL;
  }
  xmlNodePtr inf = filho(raiz, "infCFe"), ide = filho(inf, "ide"), emit = filho(inf, "emit");
  xmlNodePtr dest = filho(inf, "dest"), total = filho(inf, "total"), pgto = filho(inf, "pgto");

  /* The clock is read once, so the key, the date and time in the XML and the answer agree. */
  agora(e->dataHora);
  /* Has to come before gerarChave, because the number is part of the key. */
  ++g_nCFe;
  char cnpj[32], cNF[7], cDV, nCFe[7], dEmi[9], hEmi[7];
  texto(emit, "CNPJ", cnpj, sizeof cnpj);
  gerarChave(e->dataHora, cnpj, sessao, e->chave, cNF, &cDV);
  snprintf(nCFe, sizeof nCFe, "%06d", g_nCFe);
  snprintf(dEmi, sizeof dEmi, "%.8s", e->dataHora);
  snprintf(hEmi, sizeof hEmi, "%.6s", e->dataHora + 8);

  char id[64];
  snprintf(id, sizeof id, "CFe%s", e->chave);
  /* The signature's Reference points to this value, so both are built from the same key. */
  xmlSetProp(inf, (const xmlChar*)"Id", (const xmlChar*)id);
  xmlSetProp(inf, (const xmlChar*)"versao", (const xmlChar*)"0.07");
  xmlSetProp(inf, (const xmlChar*)"versaoSB", (const xmlChar*)"010000");

  xmlNodePtr cnpjSw = filho(ide, "CNPJ");
  /* Listed in the order they must appear, since each goes directly before CNPJ. The NULL value of
     cDV stands for the digit, which is a single character and is turned into a string below. */
  const char* const campos[][2] = {{"cUF", CUF}, {"cNF", cNF},   {"mod", "59"},   {"nserieSAT", NSERIE},
                                   {"nCFe", nCFe}, {"dEmi", dEmi}, {"hEmi", hEmi}, {"cDV", NULL},
                                   {"tpAmb", "2"}};
  char dv[2] = {cDV, 0};
  for (size_t i = 0; i < sizeof campos / sizeof *campos; ++i)
    antes(cnpjSw, novo(doc, campos[i][0], campos[i][1] ? campos[i][1] : dv));
  antes(filho(ide, "numeroCaixa"), novo(doc, "assinaturaQRCODE", ASSINATURA_QR));

  /* Each insertion returns the new node, so xNome, xFant and enderEmit follow CNPJ in this order. */
  xmlNodePtr n = depois(filho(emit, "CNPJ"), novo(doc, "xNome", "EMPRESA DE TESTE DO SAT LTDA"));
  n = depois(n, novo(doc, "xFant", "TESTE SAT"));
  xmlNodePtr ender = depois(n, novo(doc, "enderEmit", NULL));
  xmlAddChild(ender, novo(doc, "xLgr", "RUA DOS TESTES"));
  xmlAddChild(ender, novo(doc, "nro", "100"));
  xmlAddChild(ender, novo(doc, "xBairro", "CENTRO"));
  xmlAddChild(ender, novo(doc, "xMun", "SAO PAULO"));
  xmlAddChild(ender, novo(doc, "CEP", "01001000"));
  /* IM is optional in the request; without it cRegTrib follows IE, which faltando requires. */
  depois(filho(emit, "IM") ? filho(emit, "IM") : filho(emit, "IE"), novo(doc, "cRegTrib", g_regimeTributario));

  struct Totais t = {0};
  for (xmlNodePtr d = inf->children; d; d = d->next)
    if (d->type == XML_ELEMENT_NODE && strcmp((const char*)d->name, "det") == 0) completarItem(doc, d, &t);

  xmlNodePtr acres = filho(total, "DescAcrEntr");
  /* Items of 45.90 and 11.50 with 2.00 off the subtotal give 55.40. With no DescAcrEntr both
     values read as 0. The subtotal discount is not spread over the items. */
  double vCFe = arredondar(t.vItens - valor(acres, "vDescSubtot") + valor(acres, "vAcresSubtot"));
  xmlNodePtr icmsTot = novo(doc, "ICMSTot", NULL);
  xmlAddChild(icmsTot, novoValor(doc, "vICMS", t.vICMS));
  xmlAddChild(icmsTot, novoValor(doc, "vProd", t.vProd));
  xmlAddChild(icmsTot, novoValor(doc, "vDesc", t.vDesc));
  xmlAddChild(icmsTot, novoValor(doc, "vPIS", t.vPIS));
  xmlAddChild(icmsTot, novoValor(doc, "vCOFINS", t.vCOFINS));
  xmlAddChild(icmsTot, novoValor(doc, "vPISST", 0));
  xmlAddChild(icmsTot, novoValor(doc, "vCOFINSST", 0));
  xmlAddChild(icmsTot, novoValor(doc, "vOutro", t.vOutro));
  /* ICMSTot has to be the first child, before whatever the application sent, and vCFe follows it. */
  if (total->children)
    antes(total->children, icmsTot);
  else
    xmlAddChild(total, icmsTot);
  depois(icmsTot, novoValor(doc, "vCFe", vCFe));

  double pago = 0;
  for (xmlNodePtr mp = pgto->children; mp; mp = mp->next)
    if (mp->type == XML_ELEMENT_NODE && strcmp((const char*)mp->name, "MP") == 0) pago += valor(mp, "vMP");
  /* Payments of 60.00 for a sale of 55.40 give 4.60. A payment below the total gives 0.00 and is
     not refused. */
  xmlAddChild(pgto, novoValor(doc, "vTroco", pago > vCFe ? pago - vCFe : 0));

  snprintf(e->vCFe, sizeof e->vCFe, "%.2f", vCFe);
  /* A company buyer is tried first, then a person; with neither the field stays empty in the
     answer. */
  texto(dest, "CNPJ", e->destDoc, sizeof e->destDoc);
  if (!e->destDoc[0]) texto(dest, "CPF", e->destDoc, sizeof e->destDoc);

  xmlChar* mem = NULL;
  int tam = 0;
  /* The dump starts with an XML declaration. Searching for "<CFe" skips it, and cutting at
     "</CFe>" leaves room for the signature before the element is closed again. */
  xmlDocDumpMemoryEnc(doc, &mem, &tam, "UTF-8");
  const char* corpo = strstr((const char*)mem, "<CFe");
  const char* fim = strstr(corpo, "</CFe>");
  char* sig = assinatura(e->chave);
  char* cfe = formatar("%.*s%s</CFe>", (int)(fim - corpo), corpo, sig);
  char* b64 = base64((const unsigned char*)cfe, strlen(cfe));
  free(cfe);
  free(sig);

  /* An end-to-end test leaves the last sale as it was, so it can neither be cancelled nor replace
     a sale that can. */
  if (!teste) {
    struct UltimaVenda* v = &g_venda;
    v->existe = 1;
    memcpy(v->chave, e->chave, sizeof v->chave);
    memcpy(v->dEmi, dEmi, sizeof v->dEmi);
    memcpy(v->hEmi, hEmi, sizeof v->hEmi);
    snprintf(v->emitCNPJ, sizeof v->emitCNPJ, "%s", cnpj);
    texto(emit, "IE", v->emitIE, sizeof v->emitIE);
    texto(emit, "IM", v->emitIM, sizeof v->emitIM);
    memcpy(v->destDoc, e->destDoc, sizeof v->destDoc);
    memcpy(v->vCFe, e->vCFe, sizeof v->vCFe);
  }
  /* Freed after the last use of corpo and fim, which point into this memory. */
  xmlFree(mem);
  xmlFreeDoc(doc);
  return b64;
}

/* Texts of the cancellation request, escaped for the answer's XML. */
static char* escapar(const char* s) {
  /* Six times the length covers the longest replacement, "&quot;", for every character. The caller
     frees the result. */
  char* r = malloc(6 * strlen(s) + 1);
  size_t j = 0;
  for (; *s; ++s) {
    const char* ent = *s == '&' ? "&amp;" : *s == '<' ? "&lt;" : *s == '>' ? "&gt;" : *s == '"' ? "&quot;" : NULL;
    if (ent) {
      memcpy(r + j, ent, strlen(ent));
      j += strlen(ent);
    } else {
      r[j++] = *s;
    }
  }
  r[j] = 0;
  return r;
}

/* ----- the device interface */

EXPORTA const char* AssociarAssinatura(int s, const char* c, const char* cnpj, const char* a) {
  registrar("AssociarAssinatura", "isss", s, c, cnpj, a);
  const char* r = recusa(s, 13, 0, c);
  return r ? r : responder(s, 0, "13000|Assinatura do AC Registrada||");
}

/* No code is passed to recusa, so activation accepts any and fails just for a busy device. The
   code given here is recorded but does not become the one later commands are checked against. */
EXPORTA const char* AtivarSAT(int s, int t, const char* c, const char* cnpj, int uf) {
  registrar("AtivarSAT", "iissi", s, t, c, cnpj, uf);
  const char* r = recusa(s, 4, 0, NULL);
  return r ? r : responder(s, 0, "04000|Ativado corretamente|||TUlJQ1JlcXVpc2ljYW9EZVRlc3Rl");
}

EXPORTA const char* AtualizarSoftwareSAT(int s, const char* c) {
  registrar("AtualizarSoftwareSAT", "is", s, c);
  const char* r = recusa(s, 14, 0, c);
  return r ? r : responder(s, 0, "14000|Software atualizado com sucesso||");
}

/* Answers without keeping a blocked state, so later commands work as before. */
EXPORTA const char* BloquearSAT(int s, const char* c) {
  registrar("BloquearSAT", "is", s, c);
  const char* r = recusa(s, 16, 0, c);
  return r ? r : responder(s, 0, "16000|Equipamento SAT bloqueado com sucesso.||");
}

/* The request has to be complete first, then its key must match the last sale. A success takes a
   new number and key of its own and uses up the sale. */
EXPORTA const char* CancelarUltimaVenda(int s, const char* c, const char* ch, const char* x) {
  registrar("CancelarUltimaVenda", "isss", s, c, ch, x);
  const char* r = recusa(s, 7, 1, c);
  if (r) return r;
  xmlDocPtr doc = xmlReadMemory(x ? x : "", (int)strlen(x ? x : ""), NULL, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc) : NULL;
  /* With another root element inf stays NULL, and the lookups that follow yield NULL as well. */
  xmlNodePtr inf = raiz && strcmp((const char*)raiz->name, "CFeCanc") == 0 ? filho(raiz, "infCFe") : NULL;
  xmlNodePtr ide = filho(inf, "ide");
  xmlChar* chCanc = inf ? xmlGetProp(inf, (const xmlChar*)"chCanc") : NULL;
  /* The first gap found is the one reported. A missing ide shows up as a missing CNPJ. */
  const char* falta = !inf                            ? "CFeCanc/infCFe"
                      : !chCanc                       ? "chCanc"
                      : !filho(ide, "CNPJ")           ? "CNPJ"
                      : !filho(ide, "signAC")         ? "signAC"
                      : !filho(ide, "numeroCaixa")    ? "numeroCaixa"
                                                      : NULL;
  char ultima[64];
  /* The stored key has no prefix, while both the request's chCanc and the ch argument must carry
     it. */
  snprintf(ultima, sizeof ultima, "CFe%s", g_venda.chave);
  if (falta) {
    r = responder(s, 0, "07007|1999|Erro de validação do conteúdo. Falta a tag <%s>.|||", falta);
  } else if (!g_venda.existe || strcmp((const char*)chCanc, ultima) != 0 || !ch || strcmp(ch, ultima) != 0) {
    /* Given when there is no sale left to cancel, or when either of the two keys differs from the
       last sale's. */
    r = responder(s, 0, "07002|1999|Cupom inválido.|||");
  } else {
    char dh[15], cNF[7], cDV, chave[45], nCFe[7], cnpjSw[32], signAC[512], caixa[16];
    agora(dh);
    ++g_nCFe;
    gerarChave(dh, g_venda.emitCNPJ, s, chave, cNF, &cDV);
    snprintf(nCFe, sizeof nCFe, "%06d", g_nCFe);
    texto(ide, "CNPJ", cnpjSw, sizeof cnpjSw);
    texto(ide, "signAC", signAC, sizeof signAC);
    texto(ide, "numeroCaixa", caixa, sizeof caixa);
    /* These texts come decoded out of the request and are put into XML built by hand, so they need
       escaping again. */
    char *eCnpj = escapar(cnpjSw), *eSign = escapar(signAC), *eCaixa = escapar(caixa);
    char* sig = assinatura(chave);
    const struct UltimaVenda* v = &g_venda;
    /* The date and time next to infCFe's attributes are the sale's; those inside ide are the
       cancellation's. The buyer's tag is chosen by length: 11 digits make a CPF, 14 a CNPJ. */
    char* canc = formatar(
        "<CFeCanc><infCFe Id=\"CFe%s\" chCanc=\"%s\" versao=\"0.07\"><dEmi>%s</dEmi><hEmi>%s</hEmi>"
        "<ide><cUF>%s</cUF><cNF>%s</cNF><mod>59</mod><nserieSAT>%s</nserieSAT><nCFe>%s</nCFe>"
        "<dEmi>%.8s</dEmi><hEmi>%.6s</hEmi><cDV>%c</cDV><CNPJ>%s</CNPJ><signAC>%s</signAC>"
        "<assinaturaQRCODE>%s</assinaturaQRCODE><numeroCaixa>%s</numeroCaixa></ide>"
        "<emit><CNPJ>%s</CNPJ><xNome>EMPRESA DE TESTE DO SAT LTDA</xNome><xFant>TESTE SAT</xFant>"
        "<enderEmit><xLgr>RUA DOS TESTES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><xMun>SAO PAULO</xMun>"
        "<CEP>01001000</CEP></enderEmit><IE>%s</IE><IM>%s</IM></emit>"
        "<dest>%s%s%s</dest><total><vCFe>%s</vCFe></total><infAdic/></infCFe>%s</CFeCanc>",
        chave, ultima, v->dEmi, v->hEmi, CUF, cNF, NSERIE, nCFe, dh, dh + 8, cDV, eCnpj, eSign, ASSINATURA_QR,
        eCaixa, v->emitCNPJ, v->emitIE, v->emitIM, v->destDoc[0] ? (strlen(v->destDoc) > 11 ? "<CNPJ>" : "<CPF>") : "",
        v->destDoc, v->destDoc[0] ? (strlen(v->destDoc) > 11 ? "</CNPJ>" : "</CPF>") : "", v->vCFe, sig);
    char* b64 = base64((const unsigned char*)canc, strlen(canc));
    r = responder(s, 1, "07000|0000|Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.|||%s|%s|CFe%s|%s|%s|%s",
                  b64, dh, chave, v->vCFe, v->destDoc, ASSINATURA_QR);
    /* A second cancellation of the same sale now gets 07002. This follows the answer, which still
       takes the total and the buyer from the sale. */
    g_venda.existe = 0;
    free(b64);
    free(canc);
    free(sig);
    free(eCnpj);
    free(eSign);
    free(eCaixa);
  }
  xmlFree(chCanc);
  xmlFreeDoc(doc);
  return r;
}

EXPORTA const char* ComunicarCertificadoICPBRASIL(int s, const char* c, const char* x) {
  registrar("ComunicarCertificadoICPBRASIL", "iss", s, c, x);
  const char* r = recusa(s, 5, 0, c);
  return r ? r : responder(s, 0, "05000|Certificado transmitido com sucesso||");
}

EXPORTA const char* ConfigurarInterfaceDeRede(int s, const char* c, const char* x) {
  registrar("ConfigurarInterfaceDeRede", "iss", s, c, x);
  const char* r = recusa(s, 12, 0, c);
  return r ? r : responder(s, 0, "12000|Rede Configurada com Sucesso||");
}

EXPORTA const char* ConsultarNumeroSessao(int s, const char* c, int n) {
  registrar("ConsultarNumeroSessao", "isi", s, c, n);
  const char* r = recusa(s, 11, 0, c);
  if (r) return r;
  /* The newest answer of that session. */
  for (int k = 1; k <= MAX_GUARDADAS; ++k) {
    /* Steps back from the slot to be written next; adding the size avoids a negative index. With
       the next slot 0, k = 1 reads slot 63. */
    const struct Guardada* g = &g_guardadas[(g_proximaGuardada - k + MAX_GUARDADAS) % MAX_GUARDADAS];
    /* The stored text keeps the session n it was made for, not s. It passes through entregar, so
       the scenarios apply to a replay too, and the query itself is not stored. */
    if (g->texto && g->sessao == n) return entregar(g->texto);
  }
  char* t = formatar("%d|11003|Sessão não existe||", s);
  r = entregar(t);
  free(t);
  return r;
}

EXPORTA const char* ConsultarSAT(int s) {
  registrar("ConsultarSAT", "i", s);
  const char* r = recusa(s, 8, 0, NULL);
  return r ? r : responder(s, 0, "08000|SAT em operação||");
}

EXPORTA const char* ConsultarStatusOperacional(int s, const char* c) {
  registrar("ConsultarStatusOperacional", "is", s, c);
  const char* r = recusa(s, 10, 0, c);
  if (r) return r;
  char dh[15], ultimo[45];
  agora(dh);
  /* The key of the last sale remains here even after its cancellation; before the first sale a
     fixed key stands in. */
  snprintf(ultimo, sizeof ultimo, "%s", g_venda.chave[0] ? g_venda.chave : "35150111111111111111591234567890001672668828");
  /* LISTA_FINAL is the field older devices leave out. */
  const int comListaFinal = g_statusCampos >= 28;
  /* LISTA_FINAL and its separator are left out together, so the later fields move up by one
     instead of leaving an empty field. */
  return responder(s, 0,
                   "10000|Resposta com Sucesso.|||%s|DHCP|192.168.0.2|00:11:22:33:44:55|255.255.255.0|"
                   "192.168.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|2 MB|1 MB|%s|01.00.00|00.07|%s|%s|%s%s%s|%s|"
                   "20150101|20300101|0",
                   NSERIE, dh, ultimo, ultimo, comListaFinal ? ultimo : "", comListaFinal ? "|" : "", dh, dh);
}

EXPORTA const char* DesbloquearSAT(int s, const char* c) {
  registrar("DesbloquearSAT", "is", s, c);
  const char* r = recusa(s, 17, 0, c);
  return r ? r : responder(s, 0, "17000|Equipamento SAT desbloqueado com sucesso.||");
}

EXPORTA const char* EnviarDadosVenda(int s, const char* c, const char* x) {
  registrar("EnviarDadosVenda", "iss", s, c, x);
  const char* r = recusa(s, 6, 1, c);
  if (r) return r;
  struct Emissao e;
  char* b64 = emitir(x, s, 0, &e);
  /* Stored for a session query but not marked as fiscal, so a refused sale does not replace the
     last fiscal answer. */
  if (!b64) return responder(s, 0, "06010|1999|Erro de validação do conteúdo. Falta a tag <%s>.|||", e.falta);
  r = responder(s, 1, "06000|0000|Emitido com sucesso + conteúdo notas.|||%s|%s|CFe%s|%s|%s|%s", b64, e.dataHora,
                e.chave, e.vCFe, e.destDoc, ASSINATURA_QR);
  free(b64);
  return r;
}

EXPORTA const char* ExtrairLogs(int s, const char* c) {
  registrar("ExtrairLogs", "is", s, c);
  const char* r = recusa(s, 15, 0, c);
  if (r) return r;
  /* One line per command the device received. */
  char dh[15];
  /* One time for the whole log: its lines carry the moment of extraction, not that of each
     command. ExtrairLogs itself is listed, as it was recorded on entry. */
  agora(dh);
  size_t tam = 1;
  /* A line adds 34 characters to the name (14 of date and time, 18 of fixed text, 2 of line end),
     which fits in the 40 allowed. */
  for (int i = 0; i < g_nChamadas; ++i) tam += strlen(g_chamadas[i].funcao) + 40;
  char* log = malloc(tam);
  size_t j = 0;
  for (int i = 0; i < g_nChamadas; ++i)
    j += (size_t)snprintf(log + j, tam - j, "%s|SAT|info|comando %s\r\n", dh, g_chamadas[i].funcao);
  log[j] = 0;
  char* b64 = base64((const unsigned char*)log, j);
  r = responder(s, 0, "15000|Transferência completa|||%s", b64);
  free(b64);
  free(log);
  return r;
}

#ifndef SEM_TESTE_FIM_A_FIM
/* Uses emitir in test mode: a number is consumed, but neither the last sale nor the last fiscal
   answer changes. */
EXPORTA const char* TesteFimAFim(int s, const char* c, const char* x) {
  registrar("TesteFimAFim", "iss", s, c, x);
  const char* r = recusa(s, 9, 0, c);
  if (r) return r;
  struct Emissao e;
  char* b64 = emitir(x, s, 1, &e);
  if (!b64) return responder(s, 0, "09099|Erro de validação do conteúdo. Falta a tag <%s>.||", e.falta);
  r = responder(s, 0, "09000|Emitido com sucesso|||%s|%s|%06d|CFe%s", b64, e.dataHora, g_nCFe, e.chave);
  free(b64);
  return r;
}
#endif

EXPORTA const char* TrocarCodigoDeAtivacao(int s, const char* c, int o, const char* n, const char* cn) {
  registrar("TrocarCodigoDeAtivacao", "isiss", s, c, o, n, cn);
  /* c is compared with the activation code when o is 1; for other values of o just the busy check
     applies. */
  const char* r = recusa(s, 18, 0, o == 1 ? c : NULL);
  if (r) return r;
  if (!n || !cn || strcmp(n, cn) != 0) return responder(s, 0, "18003|Confirmação do novo código não confere||");
  /* Replaces the code when a scenario has set one. Otherwise it stays empty and any code continues
     to be accepted. */
  if (g_codigoAtivacao[0]) snprintf(g_codigoAtivacao, sizeof g_codigoAtivacao, "%s", n);
  return responder(s, 0, "18000|Código de ativação alterado com sucesso.||");
}

#ifndef SEM_ULTIMA_SESSAO_FISCAL
EXPORTA const char* ConsultarUltimaSessaoFiscal(int s, const char* c) {
  registrar("ConsultarUltimaSessaoFiscal", "is", s, c);
  const char* r = recusa(s, 19, 0, c);
  if (r) return r;
  /* Handed out with the session number of the original command, not s. */
  if (g_ultimaFiscal) return entregar(g_ultimaFiscal);
  char* t = formatar("%d|19003|Nenhuma sessão fiscal encontrada||", s);
  r = entregar(t);
  free(t);
  return r;
}
#endif

/* ----- the control interface of the tests */

static void limparChamadas(void) {
  for (int i = 0; i < g_nChamadas; ++i) {
    free(g_chamadas[i].funcao);
    for (int j = 0; j < g_chamadas[i].nargs; ++j) free(g_chamadas[i].args[j]);
  }
  free(g_chamadas);
  g_chamadas = NULL;
  g_nChamadas = g_capChamadas = 0;
}

/* Back to a new device: no calls, no sessions, no sales, no scenario. */
EXPORTA void KVSAT_Reiniciar(void) {
  /* Strings returned earlier, answers and recorded arguments alike, are invalid after this.
     Pointers go back to NULL so that it can run again, as it does on unloading. */
  limparChamadas();
  for (int i = 0; i < MAX_GUARDADAS; ++i) {
    free(g_guardadas[i].texto);
    g_guardadas[i].texto = NULL;
  }
  g_proximaGuardada = 0;
  free(g_ultimaFiscal);
  g_ultimaFiscal = NULL;
  free(g_resposta);
  g_resposta = NULL;
  memset(&g_venda, 0, sizeof g_venda);
  g_nCFe = 0;
  g_outraSessao = g_outraSessaoVezes = g_cp1252 = g_ocupado = 0;
  g_statusCampos = 28;
  g_dataHora[0] = 0;
  g_codigoAtivacao[0] = 0;
  g_esquecerSessoes = 0;
  snprintf(g_regimeTributario, sizeof g_regimeTributario, "%s", "1");
}

/* 1 when the scenario is known. */
EXPORTA int KVSAT_Cenario(const char* nome, const char* valor) {
  if (!nome || !valor) return 0;
  if (strcmp(nome, "outra_sessao") == 0) {
    g_outraSessao = atoi(valor);
    /* Resets the count to one answer, so "outra_sessao_vezes" has to be set after "outra_sessao". */
    g_outraSessaoVezes = 1;
  } else if (strcmp(nome, "outra_sessao_vezes") == 0) {
    g_outraSessaoVezes = atoi(valor);
  } else if (strcmp(nome, "codificacao") == 0) {
    /* Any value other than "WINDOWS-1252" selects UTF-8. */
    g_cp1252 = strcmp(valor, "WINDOWS-1252") == 0;
  } else if (strcmp(nome, "ocupado") == 0) {
    g_ocupado = atoi(valor) != 0;
  } else if (strcmp(nome, "status_campos") == 0) {
    /* Values below 28 give the 27-field answer, the others the 28-field one. */
    g_statusCampos = atoi(valor);
  } else if (strcmp(nome, "data_hora") == 0) {
    /* A text that is not 14 characters long returns the device to the real clock. */
    snprintf(g_dataHora, sizeof g_dataHora, "%s", strlen(valor) == 14 ? valor : "");
  } else if (strcmp(nome, "esquecer_sessoes") == 0) {
    g_esquecerSessoes = atoi(valor) != 0;
  } else if (strcmp(nome, "regime_tributario") == 0) {
    snprintf(g_regimeTributario, sizeof g_regimeTributario, "%s", valor);
  } else if (strcmp(nome, "codigo_ativacao") == 0) {
    /* An empty value turns the code check off again. */
    snprintf(g_codigoAtivacao, sizeof g_codigoAtivacao, "%s", valor);
  } else {
    return 0;
  }
  return 1;
}

EXPORTA int KVSAT_Chamadas(void) { return g_nChamadas; }
/* Calls count from 0 in the order they arrived. The name belongs to the library and lasts until
   KVSAT_Reiniciar. */
EXPORTA const char* KVSAT_Chamada(int i) { return i >= 0 && i < g_nChamadas ? g_chamadas[i].funcao : NULL; }
/* An index out of range gives -1, which sets it apart from a call without arguments. */
EXPORTA int KVSAT_NumeroArgumentos(int i) { return i >= 0 && i < g_nChamadas ? g_chamadas[i].nargs : -1; }
EXPORTA const char* KVSAT_Argumento(int i, int j) {
  /* NULL means there is no such call or argument; an argument that was passed as NULL comes back
     as "". */
  if (i < 0 || i >= g_nChamadas || j < 0 || j >= g_chamadas[i].nargs) return NULL;
  return g_chamadas[i].args[j];
}

/* Unloading frees what the library holds. */
__attribute__((destructor)) static void descarregar(void) { KVSAT_Reiniciar(); }
