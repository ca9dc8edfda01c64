-- The library database "info.dat". Column names and keys are those the viewer reads;
-- libraries may carry further columns.
CREATE TABLE IF NOT EXISTS Tree      (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS TreeFilm  (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS TreeSound (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS TreePhoto (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS book_info (
  id          INTEGER PRIMARY KEY,
  title       TEXT NOT NULL,
  author      TEXT,
  translator  TEXT,
  publisher   TEXT,
  pub_year    TEXT,
  isbn        TEXT,
  vol_num     INTEGER,
  description TEXT,
  pic1        TEXT
);

CREATE TABLE IF NOT EXISTS book_subjects (book_id INTEGER NOT NULL, subject_id INTEGER NOT NULL);

CREATE TABLE IF NOT EXISTS book_index (
  id       INTEGER PRIMARY KEY,
  book_id  INTEGER NOT NULL,
  title    TEXT,
  content  TEXT,
  priority INTEGER
);

CREATE TABLE IF NOT EXISTS Film_info  (id INTEGER PRIMARY KEY, title TEXT NOT NULL, extension TEXT, subject_id INTEGER, description TEXT);
CREATE TABLE IF NOT EXISTS Sound_info (id INTEGER PRIMARY KEY, title TEXT NOT NULL, extension TEXT, subject_id INTEGER, description TEXT);
CREATE TABLE IF NOT EXISTS Photo_info (id INTEGER PRIMARY KEY, title TEXT NOT NULL, extension TEXT, subject_id INTEGER, description TEXT);

CREATE TABLE IF NOT EXISTS styles (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, format TEXT);

CREATE TABLE IF NOT EXISTS Themes (title TEXT, active INTEGER);

CREATE TABLE IF NOT EXISTS Export (cd_id INTEGER, part TEXT, id INTEGER);

CREATE INDEX IF NOT EXISTS book_subjects_subject ON book_subjects (subject_id);
CREATE INDEX IF NOT EXISTS book_index_book ON book_index (book_id, priority);
CREATE INDEX IF NOT EXISTS Film_info_subject ON Film_info (subject_id);
CREATE INDEX IF NOT EXISTS Sound_info_subject ON Sound_info (subject_id);
CREATE INDEX IF NOT EXISTS Photo_info_subject ON Photo_info (subject_id);
