#pragma once

#include <QString>

// Real Jet databases, as Debian ships them inside two packages: fetched with `apt-get download`
// and unpacked with `dpkg-deb -x` the first time a test asks, into a folder that lasts as long
// as the test program. Nothing of them is kept in the repository.
namespace DebianJetFiles {

// Monitor.mdb of mrtg-contrib, a Jet 4 database (text as UTF-16). Empty with why in *why when
// no package source could be reached.
QString monitor(QString *why);
// testodbc.mdb of fp-units-db, a Jet 3 database (text in a code page), ungzipped.
QString testOdbc(QString *why);

} // namespace DebianJetFiles
