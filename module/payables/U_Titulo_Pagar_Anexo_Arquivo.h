#pragma once
// How a stored attachment becomes a file to open: its name made safe for a file name, the
// file written inside the process's private temporary folder (only this user may read it, never
// executable), and the desktop asked to open it.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace korva::db {
class Database;
}

namespace anexos {

// Space, double quote, percent sign, asterisk, comma, full stop, slash, colon, less-than,
// greater-than, question mark, backslash and vertical bar become "_"; every other character stays.
QString NomeArquivoValido(const QString& Texto);
// The file name of a stored name: the extension (from the last "." that no "\" or ":" follows)
// kept, the rest with every copy of the extension removed and made valid. A "/" or a control
// character that comes with the extension becomes "_", so the name never leaves its folder.
QString NomeArquivoGravado(const QString& NomeArquivo);
// A chosen file's name as it is stored: control characters (line feeds, escapes) and invisible
// format characters (the right-to-left override among them) removed, and the name cut, its
// extension kept, to what a file system takes (255 bytes) and the column holds (250 characters).
QString NomeArquivoLimpo(const QString& Nome);
// The name part of a stored name: what follows its last "\\", "/" or ":".
QString ParteNome(const QString& NomeArquivo);
// Writes the contents under that name in the folder (created when missing, 0700), replacing a
// file of that name, as a 0600 file; returns its path.
QString GravaArquivo(const QString& Pasta, const QString& Nome, const QByteArray& Conteudo);
// The folder of title attachments: "MORVELAN" inside the process's private temporary folder.
QString PastaAnexos();
// Writes and opens through the desktop; a file the desktop would run is refused there.
void AbreArquivo(const QString& Pasta, const QString& Nome, const QByteArray& Conteudo);

// Kilobytes of the large-object buffer for a stored length in bytes: whole megabytes plus 5;
// 4096 when no length was read (Null).
int BufferAnexo(const QVariant& Bytes);
// Reads a title's stored file whole through Conexao, a second connection that copies Base's
// parameters, with its buffer sized for the file; connected only while it reads, and its
// parameters (the password among them) cleared however that ends. False when there is no such
// row.
bool LeAnexoTitulo(korva::db::Database& Conexao, const korva::db::Database& Base, const QVariant& Id,
                   QString& NomeArquivo, QByteArray& Conteudo);

}  // namespace anexos
