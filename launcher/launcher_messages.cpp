/*
 * Keeps the launcher's texts in one flat array and picks one by language and text id. The rows
 * must stay in the order of the language numbers that launcherReadLanguage returns, and the texts
 * within a row in the order of launcherTextId. The pointers handed out are to string literals, so
 * they stay valid for the whole run and nobody frees them.
 */
#include "launcher/launcher.h"

#include <cassert>
#include <iterator>

namespace
{

// One row per language, in the order of the "Language" names; Windows-1252 bytes.
constexpr const char* kMessages[] = {
    // English
    "Korlan has either not been installed, or is not installed properly.",
    "Korlan Error",
    "Korlan must be run in 16 bit colour mode or greater.",
    "Please change to 16 bit colour mode or greater and start the game again.",
    // French
    "Korlan n'a pas \xE9t\xE9 install\xE9, ou l'installation est incorrecte.",
    "Erreur Korlan",
    "Korlan doit \xEAtre lanc\xE9 en mode couleurs 16 bits ou sup\xE9rieur.",
    "Veuillez passer en mode couleurs 16 bits ou sup\xE9rieur et red\xE9marrer le jeu.",
    // Italian
    "Korlan non \xE8 stato installato o non \xE8 stato installato correttamente.",
    "Errore di Korlan",
    "Korlan deve essere eseguito in modalit\xE0 a colori a 16 bit o superiore.",
    "Passare alla modalit\xE0 a colori a 16 bit o superiore e riavviare il gioco.",
    // Spanish
    "Korlan no ha sido instalado, o la instalaci\xF3n es incorrecta.",
    "Error Korlan",
    "Korlan debe ser lanzado en modo colores 16 bits o superior.",
    "Pasar a modo color 16 bits o superior y comenzar de nuevo el juego.",
    // German
    "Korlan ist entweder gar nicht, oder nicht korrekt installiert.",
    "Korlan-Fehler",
    "Korlan ben\xF6tigt mindestens 16 Bit Farbtiefe.",
    "Bitte schalten Sie das Desktop auf 16 Bit Farbtiefe oder mehr um und starten Sie die Software erneut.",
    // Portuguese
    "Korlan ou n\xE3o foi instalado, ou foi incorrectamente instalado.",
    "Erro em Korlan",
    "Korlan necessita de correr no modo de 16 bits de cor ou superior.",
    "Por favor mude para o modo de 16 bits de c\xF5r ou superior e reinicie o jogo.",
};
// Catches a text left out, or two joined by a missing comma, but not rows or texts in the wrong
// order.
static_assert(std::size(kMessages) == kLauncherLanguageCount * kLauncherTextCount);

}  // namespace

const char* launcherMessage(int language, int id)
{
    // Both numbers are checked apart, since a bad id can still fall inside the array: language 0
    // with id 4 would give the first French text.
    const bool known = language >= 0 && language < kLauncherLanguageCount && id >= 0 && id < kLauncherTextCount;
    assert(known);
    // Where asserts are compiled out, a bad number gives an empty text, never null.
    if (!known)
        return "";
    // German is language 4, so its caption, id 1, is at 4 * 4 + 1 = 17, "Korlan-Fehler".
    return kMessages[language * kLauncherTextCount + id];
}
