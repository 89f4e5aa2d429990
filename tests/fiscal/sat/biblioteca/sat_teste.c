/* A SAT device library for the tests: every function of the device
 * interface, answering as a device in operation would. Built a second time
 * without TesteFimAFim to stand for a library that lacks a required function. */
#include <stdio.h>

#define EXPORTA __attribute__((visibility("default")))

static char resposta[512];

static const char* responder(int sessao, const char* resto) {
  snprintf(resposta, sizeof resposta, "%d|%s", sessao, resto);
  return resposta;
}

EXPORTA const char* AssociarAssinatura(int s, const char* c, const char* cnpj, const char* a) {
  (void)c; (void)cnpj; (void)a;
  return responder(s, "13000|Assinatura do AC Registrada||");
}
EXPORTA const char* AtivarSAT(int s, int t, const char* c, const char* cnpj, int uf) {
  (void)t; (void)c; (void)cnpj; (void)uf;
  return responder(s, "04000|Ativado corretamente||");
}
EXPORTA const char* AtualizarSoftwareSAT(int s, const char* c) { (void)c; return responder(s, "14000|Software atualizado com sucesso||"); }
EXPORTA const char* BloquearSAT(int s, const char* c) { (void)c; return responder(s, "16000|Equipamento SAT bloqueado com sucesso.||"); }
EXPORTA const char* CancelarUltimaVenda(int s, const char* c, const char* ch, const char* x) {
  (void)c; (void)ch; (void)x;
  return responder(s, "07000|Cupom cancelado com sucesso||");
}
EXPORTA const char* ComunicarCertificadoICPBRASIL(int s, const char* c, const char* x) {
  (void)c; (void)x;
  return responder(s, "05000|Certificado transmitido com sucesso||");
}
EXPORTA const char* ConfigurarInterfaceDeRede(int s, const char* c, const char* x) {
  (void)c; (void)x;
  return responder(s, "12000|Rede Configurada com Sucesso||");
}
EXPORTA const char* ConsultarNumeroSessao(int s, const char* c, int n) { (void)c; (void)n; return responder(s, "11000|Sessão consultada||"); }
EXPORTA const char* ConsultarSAT(int s) { return responder(s, "08000|SAT em operação||"); }
EXPORTA const char* ConsultarStatusOperacional(int s, const char* c) {
  (void)c;
  return responder(s,
                   "10000|Resposta com Sucesso.|||900004019|DHCP|192.168.0.2|00:11:22:33:44:55|255.255.255.0|"
                   "192.168.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|2 MB|1 MB|20260101120000|01.00.00|00.07|"
                   "35150111111111111111591234567890001672668828|35150111111111111111591234567890001672668828|"
                   "35150111111111111111591234567890001672668828|20260101120000|20260101120000|20150101|20300101|0");
}
EXPORTA const char* DesbloquearSAT(int s, const char* c) { (void)c; return responder(s, "17000|Equipamento SAT desbloqueado com sucesso.||"); }
EXPORTA const char* EnviarDadosVenda(int s, const char* c, const char* x) {
  (void)c; (void)x;
  return responder(s, "06000|0000|Emitido com sucesso + conteúdo notas.||");
}
EXPORTA const char* ExtrairLogs(int s, const char* c) { (void)c; return responder(s, "15000|Transferência completa||"); }
#ifndef SEM_TESTE_FIM_A_FIM
EXPORTA const char* TesteFimAFim(int s, const char* c, const char* x) {
  (void)c; (void)x;
  return responder(s, "09000|Emitido com sucesso||");
}
#endif
EXPORTA const char* TrocarCodigoDeAtivacao(int s, const char* c, int o, const char* n, const char* cn) {
  (void)c; (void)o; (void)n; (void)cn;
  return responder(s, "18000|Código de ativação alterado com sucesso.||");
}
