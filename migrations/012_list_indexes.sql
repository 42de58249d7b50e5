-- The month view counts each day's events and due tasks and shows the first few of each; the
-- tasks page counts its lists and shows the rows on screen of the one chosen.
--
-- The events that started the day before and run past its midnight are few, but telling them
-- apart from the rest of that day's events read every one of those. This partial index holds
-- only the events that end on a later day than they start, with the start, the end and the
-- all-day flag, so a day finds them among those alone. Its WHERE term must stay word for word
-- the one the event queries use.
--
-- A day's due tasks were read from the table, row by row, to count them and to put them in the
-- day's order. This index holds, after the due date, what that order and the counts need, so
-- the month is counted from the index and only the first few of each day are read whole.

CREATE INDEX IF NOT EXISTS idx_events_overnight ON events(start_time, end_time, all_day)
    WHERE substr(end_time, 1, 10) > substr(start_time, 1, 10);

CREATE INDEX IF NOT EXISTS idx_tasks_due_order
    ON tasks(due_date, due_time, sort_order, parent_task_id, is_completed);

-- The tasks page lists the open top-level tasks by due date and counts them per list and per
-- category. The first index holds them in the list's order, so the rows on screen come from it
-- and only they are read whole; the second by category and due date, so the counts come in one
-- pass over it, not from every task. The classes (courses) of imported tasks, few among them,
-- have an index of their own; its WHERE term must stay word for word the one the task queries
-- use.

CREATE INDEX IF NOT EXISTS idx_tasks_listed
    ON tasks(parent_task_id, is_completed, due_date, sort_order, category_id);

CREATE INDEX IF NOT EXISTS idx_tasks_open_category
    ON tasks(parent_task_id, is_completed, category_id, due_date);

CREATE INDEX IF NOT EXISTS idx_tasks_course
    ON tasks(course, parent_task_id, is_completed, due_date, sort_order)
    WHERE course IS NOT NULL AND course <> '';
