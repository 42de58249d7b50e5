-- Initial schema: categories, events with their repeat rules, tasks, reminders,
-- focus presets and plans, and the key-value settings table.
-- Statements end with a semicolon; no literal below may contain one.

CREATE TABLE categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    color TEXT NOT NULL DEFAULT '#F2A1B3',
    icon_name TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE recurrence_rules (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    frequency TEXT NOT NULL,
    interval_val INTEGER NOT NULL DEFAULT 1,
    days_of_week TEXT,
    day_of_month INTEGER,
    month_of_year INTEGER,
    end_type TEXT NOT NULL DEFAULT 'never',
    end_count INTEGER,
    end_date TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    description TEXT,
    location TEXT,
    start_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    all_day INTEGER NOT NULL DEFAULT 0,
    color TEXT,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    priority INTEGER NOT NULL DEFAULT 2,
    notes TEXT,
    recurrence_id INTEGER REFERENCES recurrence_rules(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_events_start ON events(start_time);
CREATE INDEX idx_events_end ON events(end_time);
CREATE INDEX idx_events_cat ON events(category_id);

CREATE TABLE recurrence_exceptions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,
    original_date TEXT NOT NULL,
    is_deleted INTEGER NOT NULL DEFAULT 0,
    replacement_event_id INTEGER REFERENCES events(id) ON DELETE CASCADE
);

CREATE INDEX idx_recurrence_exc ON recurrence_exceptions(event_id, original_date);

CREATE TABLE tasks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    description TEXT,
    is_completed INTEGER NOT NULL DEFAULT 0,
    completed_at TEXT,
    due_date TEXT,
    due_time TEXT,
    priority INTEGER NOT NULL DEFAULT 2,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    parent_task_id INTEGER REFERENCES tasks(id) ON DELETE CASCADE,
    sort_order INTEGER NOT NULL DEFAULT 0,
    tags TEXT,
    notes TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_tasks_due ON tasks(due_date);
CREATE INDEX idx_tasks_parent ON tasks(parent_task_id);
CREATE INDEX idx_tasks_cat ON tasks(category_id);

CREATE TABLE reminders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    event_id INTEGER REFERENCES events(id) ON DELETE CASCADE,
    task_id INTEGER REFERENCES tasks(id) ON DELETE CASCADE,
    remind_at TEXT NOT NULL,
    offset_minutes INTEGER,
    type TEXT NOT NULL DEFAULT 'notification',
    is_fired INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    CHECK (event_id IS NOT NULL OR task_id IS NOT NULL)
);

CREATE INDEX idx_reminders_time ON reminders(remind_at);

CREATE TABLE preset_tasks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    default_minutes INTEGER NOT NULL DEFAULT 30,
    color TEXT,
    icon_name TEXT,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE plan_templates (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    description TEXT,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE plan_template_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    template_id INTEGER NOT NULL REFERENCES plan_templates(id) ON DELETE CASCADE,
    preset_task_id INTEGER NOT NULL REFERENCES preset_tasks(id) ON DELETE CASCADE,
    duration_minutes INTEGER NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE plan_sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    template_id INTEGER REFERENCES plan_templates(id) ON DELETE SET NULL,
    started_at TEXT NOT NULL DEFAULT (datetime('now')),
    finished_at TEXT,
    status TEXT NOT NULL DEFAULT 'active',
    total_planned_minutes INTEGER NOT NULL DEFAULT 0,
    total_actual_minutes INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE plan_session_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_id INTEGER NOT NULL REFERENCES plan_sessions(id) ON DELETE CASCADE,
    preset_task_id INTEGER NOT NULL REFERENCES preset_tasks(id) ON DELETE CASCADE,
    planned_minutes INTEGER NOT NULL,
    actual_minutes INTEGER,
    status TEXT NOT NULL DEFAULT 'pending',
    started_at TEXT,
    finished_at TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE user_settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Seed default categories
INSERT INTO categories (name, color, icon_name, sort_order) VALUES
    ('Personal', '#F2A1B3', 'heart', 0),
    ('Work', '#C5B8E8', 'briefcase', 1),
    ('Health', '#7EC8A0', 'activity', 2),
    ('Education', '#6BACE8', 'book', 3),
    ('Social', '#FFCAB5', 'users', 4);

-- Seed focus presets
INSERT INTO preset_tasks (name, default_minutes, color, icon_name, sort_order) VALUES
    ('Email Check', 15, '#C5B8E8', 'mail', 0),
    ('Deep Work', 90, '#F2A1B3', 'target', 1),
    ('Break', 10, '#7EC8A0', 'coffee', 2),
    ('Meeting', 30, '#6BACE8', 'users', 3),
    ('Exercise', 45, '#FFCAB5', 'activity', 4),
    ('Reading', 30, '#E8A86B', 'book', 5),
    ('Planning', 20, '#D4879C', 'clipboard', 6),
    ('Creative Work', 60, '#9B8EC4', 'palette', 7);
