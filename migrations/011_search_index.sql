-- Text indexes for the search, so that looking for a word does not read every event and task.
--
-- The search matches any part of a title, description, place, tag or note (LIKE '%text%'),
-- which no ordinary index can serve. These full-text tables index every three-letter piece of
-- those columns and hold nothing else: the text stays in events and tasks, and the search still
-- checks each row it finds with its own LIKE, so what it finds is exactly what LIKE finds.
-- Triggers keep them in step with every write. A reset runs this again over empty tables.

DROP TABLE IF EXISTS search_events;
CREATE VIRTUAL TABLE search_events USING fts5(title, description, location, notes,
    content='events', content_rowid='id', tokenize='trigram');

CREATE TRIGGER IF NOT EXISTS search_events_insert AFTER INSERT ON events BEGIN
    INSERT INTO search_events (rowid, title, description, location, notes)
    VALUES (new.id, new.title, new.description, new.location, new.notes);
END;
CREATE TRIGGER IF NOT EXISTS search_events_delete AFTER DELETE ON events BEGIN
    INSERT INTO search_events (search_events, rowid, title, description, location, notes)
    VALUES ('delete', old.id, old.title, old.description, old.location, old.notes);
END;
CREATE TRIGGER IF NOT EXISTS search_events_update
AFTER UPDATE OF title, description, location, notes ON events BEGIN
    INSERT INTO search_events (search_events, rowid, title, description, location, notes)
    VALUES ('delete', old.id, old.title, old.description, old.location, old.notes);
    INSERT INTO search_events (rowid, title, description, location, notes)
    VALUES (new.id, new.title, new.description, new.location, new.notes);
END;
INSERT INTO search_events (search_events) VALUES ('rebuild');

DROP TABLE IF EXISTS search_tasks;
CREATE VIRTUAL TABLE search_tasks USING fts5(title, description, tags, notes,
    content='tasks', content_rowid='id', tokenize='trigram');

CREATE TRIGGER IF NOT EXISTS search_tasks_insert AFTER INSERT ON tasks BEGIN
    INSERT INTO search_tasks (rowid, title, description, tags, notes)
    VALUES (new.id, new.title, new.description, new.tags, new.notes);
END;
CREATE TRIGGER IF NOT EXISTS search_tasks_delete AFTER DELETE ON tasks BEGIN
    INSERT INTO search_tasks (search_tasks, rowid, title, description, tags, notes)
    VALUES ('delete', old.id, old.title, old.description, old.tags, old.notes);
END;
CREATE TRIGGER IF NOT EXISTS search_tasks_update
AFTER UPDATE OF title, description, tags, notes ON tasks BEGIN
    INSERT INTO search_tasks (search_tasks, rowid, title, description, tags, notes)
    VALUES ('delete', old.id, old.title, old.description, old.tags, old.notes);
    INSERT INTO search_tasks (rowid, title, description, tags, notes)
    VALUES (new.id, new.title, new.description, new.tags, new.notes);
END;
INSERT INTO search_tasks (search_tasks) VALUES ('rebuild');
