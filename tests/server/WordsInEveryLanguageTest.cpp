// The built-in block list and contact words in each language the game speaks: what a child
// types to be rude or to pass on a way to reach them is caught, and the ordinary words that
// hold one of those are not.
#include <gtest/gtest.h>

#include "server/ContactFilter.h"
#include "server/WordFilter.h"

namespace brontix::server {
namespace {

// The language goes only into the failure message. The filters get the text alone, so a word has
// to be caught whatever language the child plays in.
struct Case {
  const char* language;
  const char* text;
};

TEST(WordsInEveryLanguage, RudeWordsAreBlocked) {
  const WordFilter f = WordFilter::Builtin();
  // Besides plain spellings the rows hold disguises: capitals, digits for letters (p3nd3jo,
  // h4r4mi), dots between letters (M.E.R.D.E) and blocked words inside a longer text. The Urdu
  // ones come in Urdu script, in Latin letters, and with the Arabic forms of yeh and kaf, which
  // look alike but are other code points.
  const Case rude[] = {
      {"cy", "Cachu Rex"},           {"cy", "ffycin dino"},          {"cy", "twll tin"},
      {"es", "Mierda de nivel"},     {"es", "HIJO DE PUTA"},         {"es", "eres un cabrón"},
      {"es", "gilipollas"},          {"es", "p3nd3jo"},              {"fr", "Putain de dino"},
      {"fr", "fils de pute"},        {"fr", "Connard Rex"},          {"fr", "espèce d'enculé"},
      {"fr", "M.E.R.D.E"},           {"pl", "kurwa mać"},            {"pl", "spierdalaj"},
      {"pl", "zajebisty"},           {"pl", "Gówno"},                {"pl", "chujowy poziom"},
      {"ur", "حرامی"},               {"ur", "حرامي"},                {"ur", "تم کمینے ہو، کمینہ"},
      {"ur", "كمينه"},               {"ur", "بہن چود"},              {"ur", "بهن چود"},
      {"ur", "behenchod"},           {"ur", "CHUTIYA rex"},          {"ur", "ullu ka pattha"},
      {"ur", "h4r4mi"},
  };
  // EXPECT and not ASSERT, so one run lists all the texts that slip through.
  for (const auto& c : rude) EXPECT_TRUE(f.IsBlocked(c.text)) << c.language << ": " << c.text;
}

TEST(WordsInEveryLanguage, OrdinaryWordsHoldingABlockedOnePass) {
  const WordFilter f = WordFilter::Builtin();
  // The letters of a rude word can sit inside an ordinary one: "puta" in Computation, computadora
  // and Amputacja, "twat" in Smartwatch, "chuj" in Nasłuchuj. A filter that searched for bare
  // substrings would block these. Other rows are plain words of the game, such as the tables in
  // several languages.
  const Case innocent[] = {
      {"en", "Computation race"},       {"en", "My reputation"},            {"en", "Maputo"},
      {"en", "Smartwatch sums"},        {"es", "Mi computadora"},           {"es", "La disputa"},
      {"es", "El diputado"},            {"es", "Perro gandul"},             {"es", "¿Listo para las tablas?"},
      {"fr", "Une dispute"},            {"fr", "Une salopette bleue"},      {"fr", "Les tables de multiplication"},
      {"fr", "Sa réputation"},          {"pl", "Nasłuchuj dinozaura"},      {"pl", "Dmuchuj balony"},
      {"pl", "Kupidyn i tabliczka"},    {"pl", "Dowcipkuj dalej"},          {"pl", "Amputacja? Nie!"},
      {"pl", "Tabliczka mnożenia"},     {"cy", "Tablau lluosi"},            {"cy", "Cwch bach coch"},
      {"ur", "پہاڑا"},                  {"ur", "سات کا پہاڑا"},             {"ur", "میرا ڈائنو بہت تیز ہے"},
      {"ur", "Pahara practice"},        {"ur", "Mera dino"},
  };
  for (const auto& c : innocent) EXPECT_FALSE(f.IsBlocked(c.text)) << c.language << ": " << c.text;
}

TEST(WordsInEveryLanguage, ContactWordsAreCaught) {
  const ContactFilter f = ContactFilter::Builtin();
  // Hyphen or space, accent or none, capitals or not: "Appelle-moi" and "ajoute moi" must both be
  // caught, and Urdu again in both scripts. No row holds an actual number or address, so the words
  // alone have to give it away.
  const Case contact[] = {
      {"cy", "ffonia fi heno"},       {"cy", "beth yw dy rif? fy rhif i"}, {"cy", "anfon e-bost"},
      {"cy", "tecstia fi"},           {"es", "Llámame mañana"},            {"es", "mi número es secreto"},
      {"es", "escríbeme por wasap"},  {"es", "Agrégame"},                  {"es", "juan arroba correo"},
      {"fr", "Appelle-moi"},          {"fr", "mon numéro est"},            {"fr", "ajoute moi sur insta"},
      {"fr", "Écris-moi"},            {"pl", "Zadzwoń do mnie"},           {"pl", "mój numer telefonu"},
      {"pl", "napisz do mnie"},       {"pl", "dodaj mnie"},                {"ur", "میرا نمبر لو"},
      {"ur", "مجھے کال کرو"},         {"ur", "واٹس ایپ پر"},               {"ur", "ميرا نمبر"},
      {"ur", "mera number lo"},       {"ur", "mujhe call karo"},           {"ur", "MSG KARO"},
      {"ur", "mujhse milo kal"},
  };
  for (const auto& c : contact) EXPECT_TRUE(f.Holds(c.text)) << c.language << ": " << c.text;
}

TEST(WordsInEveryLanguage, TextsThatOnlyLookLikeContactPass) {
  const ContactFilter f = ContactFilter::Builtin();
  // Near neighbours of the caught texts: "Llámame" is caught but "Llama al dinosaurio" passes,
  // "dodaj mnie" is caught but "Dodaj liczby" passes, and "mujhe call karo" is caught but "Karo ya
  // haro" passes. A change that matches on the verb or on the word for number alone breaks these
  // rows.
  const Case innocent[] = {
      {"cy", "Ffon hud y ddraig"},         {"cy", "Rhifau hyd at ddeg"},        {"es", "Números del uno al doce"},
      {"es", "Llama al dinosaurio"},       {"es", "Sígue la flecha"},           {"fr", "Mon dinosaure"},
      {"fr", "Nombre de vies"},            {"fr", "Numéros pairs"},             {"pl", "Numery od jeden"},
      {"pl", "Dodaj liczby"},              {"pl", "Liczby parzyste"},          {"ur", "نمبر ملاؤ"},
      {"ur", "سات کا پہاڑا"},              {"ur", "میرا ڈائنو"},                {"ur", "Number game"},
      {"ur", "Karo ya haro"},
  };
  for (const auto& c : innocent) EXPECT_FALSE(f.Holds(c.text)) << c.language << ": " << c.text;
}

}  // namespace
}  // namespace brontix::server
