#!/usr/bin/env python3
"""levelgen <data folder>: writes the sixty levels of Tidewick 2,
"Titleset<T>/Level<LL>.dat" and ".map" for six titlesets of ten levels, as
UTF-16LE text with a byte-order mark and CR LF line ends, the form the game
reads.

Every level comes from a seed made of its titleset and level numbers, so the
same run gives the same bytes. Each titleset lays its walls in its own manner
(1 an open reef with rooms, 2 caves, 3 a maze with loops, 4 islands of ruins,
5 long halls joined by teleports, 6 a mix of all), then every layout is
mended the same way: one connected sea, no dead ends (a chaser never corners
the hero), teleports far apart with a free exit. A layout that still breaks a
rule is drawn again from the next seed."""

import sys
from dataclasses import dataclass
from pathlib import Path

TITLESET_COUNT = 6
LEVEL_COUNT = 10

# Map directions as the game names them: +X, -X, +Z (towards the first map
# line), -Z; the order in which the game picks a teleport's exit.
EXIT_STEPS = ((1, 0), (-1, 0), (0, -1), (0, 1))
STEPS = ((1, 0), (-1, 0), (0, 1), (0, -1))


class Rng:
    """A 64-bit linear congruential generator (Knuth's MMIX constants); its
    high bits are the random values, the same on every Python."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019) & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.state >> 33

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def chance(self, p):
        return self.next() < p * (1 << 31)

    def pick(self, items):
        return items[self.below(len(items))]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        r = self.below(total)
        for value, w in pairs:
            if r < w:
                return value
            r -= w
        return pairs[-1][0]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


# What a titleset looks like and how hard it gets from its first level to
# its tenth: the grid sizes, the enemies, the listed items, the time limit.
TITLESETS = {
    1: dict(style="reef", size=((11, 9), (27, 19)), enemies=(1, 8), jelly_from=4, angler_from=7,
            items=(0, 5), time_from=3, seconds_per_point=1.6, attacks=(1, 4), teleport_from=5,
            border=(("R", 3), ("B", 1)), walls=(("R", 3), ("B", 2)), decor="K", decor_max=8),
    2: dict(style="caves", size=((11, 9), (29, 21)), enemies=(1, 9), jelly_from=4, angler_from=7,
            items=(0, 5), time_from=3, seconds_per_point=1.5, attacks=(1, 4), teleport_from=4,
            border=(("R", 2), ("O", 1), ("C", 1)), walls=(("C", 4), ("O", 2), ("F", 2), ("R", 1)),
            decor="A", decor_max=8),
    3: dict(style="maze", size=((11, 9), (29, 21)), enemies=(2, 9), jelly_from=3, angler_from=6,
            items=(1, 6), time_from=2, seconds_per_point=1.5, attacks=(1, 5), teleport_from=3,
            border=(("R", 2), ("B", 1)), walls=(("M", 2), ("B", 2), ("R", 1)), decor="W", decor_max=8),
    4: dict(style="islands", size=((11, 9), (29, 21)), enemies=(2, 10), jelly_from=3, angler_from=6,
            items=(1, 6), time_from=2, seconds_per_point=1.4, attacks=(1, 5), teleport_from=4,
            border=(("P", 3), ("A", 1)), walls=(("P", 3), ("B", 2), ("R", 2)), decor="A", decor_max=10),
    5: dict(style="halls", size=((13, 9), (31, 21)), enemies=(2, 10), jelly_from=3, angler_from=5,
            items=(1, 6), time_from=1, seconds_per_point=1.3, attacks=(1, 5), teleport_from=0,
            border=(("X", 3), ("R", 1)), walls=(("X", 4), ("R", 1)), decor="I", decor_max=8),
    6: dict(style="mix", size=((13, 11), (31, 23)), enemies=(3, 12), jelly_from=1, angler_from=3,
            items=(2, 7), time_from=0, seconds_per_point=1.1, attacks=(2, 5), teleport_from=2,
            border=(("R", 2), ("L", 2)), walls=(("L", 5), ("R", 1)), decor="VE", decor_max=8),
}

# The items a level may list, with the level (from 0) from which each comes
# in and its weight.
ITEM_KINDS = (("ExtraPoint", 0, 4), ("Shield", 1, 3), ("Speed", 2, 2), ("Time", 3, 2), ("Freeze", 4, 2),
              ("Life", 5, 2))


def lerp_int(a, b, i, n):
    return a + ((b - a) * i * 2 + n) // (2 * n)


def level_size(spec, level):
    (w0, h0), (w1, h1) = spec["size"]
    w = lerp_int(w0, w1, level, LEVEL_COUNT - 1)
    h = lerp_int(h0, h1, level, LEVEL_COUNT - 1)
    # Odd sizes, so that the mazes' corridors run between walls on both sides.
    return w | 1, h | 1


class Grid:
    """Walls as a list of rows; row 0 is the first map line."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.wall = [[True] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def interior(self, x, y):
        return 0 < x < self.w - 1 and 0 < y < self.h - 1

    def free(self, x, y):
        return self.inside(x, y) and not self.wall[y][x]

    def cells(self):
        return [(x, y) for y in range(self.h) for x in range(self.w)]

    def free_cells(self):
        return [(x, y) for (x, y) in self.cells() if not self.wall[y][x]]

    def degree(self, x, y):
        return sum(1 for dx, dy in STEPS if self.free(x + dx, y + dy))

    def fill(self, x0, y0, x1, y1, value):
        for y in range(max(1, y0), min(self.h - 1, y1 + 1)):
            for x in range(max(1, x0), min(self.w - 1, x1 + 1)):
                self.wall[y][x] = value


def flood(grid, start, blocked=()):
    """Distances from start over free cells, never entering the blocked ones."""
    dist = {start: 0}
    queue = [start]
    for cell in queue:
        x, y = cell
        for dx, dy in STEPS:
            n = (x + dx, y + dy)
            if n not in dist and n not in blocked and grid.free(*n):
                dist[n] = dist[cell] + 1
                queue.append(n)
    return dist


# Layouts: each carves its free cells out of a grid of walls.

def layout_maze(grid, rng, extra_openings):
    """A perfect maze on the odd cells, then walls knocked out for loops."""
    start = (1 + 2 * rng.below((grid.w - 1) // 2), 1 + 2 * rng.below((grid.h - 1) // 2))
    grid.wall[start[1]][start[0]] = False
    stack = [start]
    while stack:
        x, y = stack[-1]
        options = [(dx, dy) for dx, dy in STEPS
                   if grid.interior(x + 2 * dx, y + 2 * dy) and grid.wall[y + 2 * dy][x + 2 * dx]]
        if not options:
            stack.pop()
            continue
        dx, dy = rng.pick(options)
        grid.wall[y + dy][x + dx] = False
        grid.wall[y + 2 * dy][x + 2 * dx] = False
        stack.append((x + 2 * dx, y + 2 * dy))
    knockable = [(x, y) for (x, y) in grid.cells() if grid.interior(x, y) and grid.wall[y][x]
                 and ((grid.free(x - 1, y) and grid.free(x + 1, y)) or (grid.free(x, y - 1) and grid.free(x, y + 1)))]
    rng.shuffle(knockable)
    for x, y in knockable[:int(len(knockable) * extra_openings)]:
        grid.wall[y][x] = False


def layout_reef(grid, rng, level):
    """Open water with rooms of rock, each with doors on several sides, and
    single rocks strewn between them."""
    grid.fill(1, 1, grid.w - 2, grid.h - 2, False)
    rooms = []
    wanted = 1 + level // 2
    for _ in range(60):
        if len(rooms) >= wanted:
            break
        rw, rh = rng.between(5, 7), rng.between(4, 5)
        if rw > grid.w - 4 or rh > grid.h - 4:
            continue
        x0, y0 = rng.between(2, grid.w - 2 - rw), rng.between(2, grid.h - 2 - rh)
        x1, y1 = x0 + rw - 1, y0 + rh - 1
        if any(x0 <= bx1 + 2 and bx0 <= x1 + 2 and y0 <= by1 + 2 and by0 <= y1 + 2 for bx0, by0, bx1, by1 in rooms):
            continue
        rooms.append((x0, y0, x1, y1))
        for x in range(x0, x1 + 1):
            grid.wall[y0][x] = grid.wall[y1][x] = True
        for y in range(y0, y1 + 1):
            grid.wall[y][x0] = grid.wall[y][x1] = True
        sides = [("top", rng.between(x0 + 1, x1 - 1)), ("bottom", rng.between(x0 + 1, x1 - 1)),
                 ("left", rng.between(y0 + 1, y1 - 1)), ("right", rng.between(y0 + 1, y1 - 1))]
        rng.shuffle(sides)
        for side, at in sides[:rng.between(2, 3)]:
            if side == "top":
                grid.wall[y0][at] = False
            elif side == "bottom":
                grid.wall[y1][at] = False
            elif side == "left":
                grid.wall[at][x0] = False
            else:
                grid.wall[at][x1] = False
    scatter_rocks(grid, rng, 0.06)


def scatter_rocks(grid, rng, density):
    """Single rocks on open water, never touching another wall, so that they
    make no pocket."""
    cells = [(x, y) for (x, y) in grid.cells() if grid.interior(x, y)]
    rng.shuffle(cells)
    for x, y in cells[:int(len(cells) * density)]:
        if all(not grid.wall[y + dy][x + dx] for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            grid.wall[y][x] = True


def layout_caves(grid, rng):
    """Caves grown by a cellular automaton from random rock."""
    for x, y in grid.cells():
        if grid.interior(x, y):
            grid.wall[y][x] = rng.chance(0.42)
    for _ in range(4):
        walls = [[grid.wall[y][x] for x in range(grid.w)] for y in range(grid.h)]
        for x, y in grid.cells():
            if not grid.interior(x, y):
                continue
            around = sum(1 for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx or dy) and walls[y + dy][x + dx])
            grid.wall[y][x] = around >= 5 or (walls[y][x] and around >= 4)


def layout_islands(grid, rng):
    """Open water with islands of ruins on a shaken lattice; an island never
    touches another, not even at a corner."""
    grid.fill(1, 1, grid.w - 2, grid.h - 2, False)
    shapes = [[(0, 0)], [(0, 0), (1, 0)], [(0, 0), (0, 1)], [(0, 0), (1, 0), (0, 1), (1, 1)],
              [(0, 0), (1, 0), (2, 0)], [(0, 0), (0, 1), (0, 2)], [(0, 0), (1, 0), (1, 1)],
              [(1, 0), (0, 1), (1, 1), (2, 1)]]
    for gy in range(3, grid.h - 2, 4):
        for gx in range(3, grid.w - 2, 4):
            shape = rng.pick(shapes)
            ox, oy = gx + rng.between(-1, 0), gy + rng.between(-1, 0)
            cells = [(ox + dx, oy + dy) for dx, dy in shape]
            if all(2 <= x <= grid.w - 3 and 2 <= y <= grid.h - 3 for x, y in cells):
                for x, y in cells:
                    grid.wall[y][x] = True


def layout_halls(grid, rng):
    """Long halls from side to side, between walls with a few doors; short
    pillars inside the halls."""
    grid.fill(1, 1, grid.w - 2, grid.h - 2, False)
    y = 2 + rng.below(2)
    while y < grid.h - 2:
        for x in range(1, grid.w - 1):
            grid.wall[y][x] = True
        doors = rng.between(3, 4)
        slots = list(range(2, grid.w - 2))
        rng.shuffle(slots)
        for x in slots[:doors]:
            grid.wall[y][x] = False
        y += rng.between(3, 4)
    for _ in range(grid.w * grid.h // 40):
        x, y = rng.between(2, grid.w - 3), rng.between(2, grid.h - 3)
        if all(not grid.wall[y + dy][x + dx] for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            grid.wall[y][x] = True


def layout_mix(grid, rng, level):
    """A maze on one side and islands or caves on the other, with doors in
    the wall between them."""
    seam = (grid.w // 2) & ~1
    first, second = Grid(seam + 1, grid.h), Grid(grid.w - seam, grid.h)
    mazes_left = rng.chance(0.5)
    maze, other = (first, second) if mazes_left else (second, first)
    layout_maze(maze, rng, 0.12)
    if level % 2:
        layout_islands(other, rng)
    else:
        layout_caves(other, rng)
    for y in range(grid.h):
        for x in range(grid.w):
            grid.wall[y][x] = first.wall[y][x] if x < seam else second.wall[y][x - seam] if x > seam else True
    doors = [y for y in range(1, grid.h - 1) if grid.free(seam - 1, y) and grid.free(seam + 1, y)]
    rng.shuffle(doors)
    for y in doors[:max(2, grid.h // 4)]:
        grid.wall[y][seam] = False


# Mending: one connected sea without dead ends.

def connect(grid):
    """Joins every pocket of water to the largest one by the shortest cut
    through the rock."""
    while True:
        free = set(grid.free_cells())
        if not free:
            return
        parts = []
        seen = set()
        for cell in sorted(free, key=lambda c: (c[1], c[0])):
            if cell not in seen:
                part = set(flood(grid, cell))
                seen |= part
                parts.append(part)
        if len(parts) == 1:
            return
        parts.sort(key=lambda p: (-len(p), min(p, key=lambda c: (c[1], c[0]))))
        main = parts[0]
        # A breadth-first search from the main sea through interior rock, to
        # the nearest cell of another pocket.
        prev = {c: None for c in main}
        queue = sorted(main, key=lambda c: (c[1], c[0]))
        target = None
        for cell in queue:
            x, y = cell
            for dx, dy in STEPS:
                n = (x + dx, y + dy)
                if n in prev or not grid.interior(*n):
                    continue
                prev[n] = cell
                if n in free and n not in main:
                    target = n
                    break
                queue.append(n)
            if target:
                break
        cell = prev[target]
        while cell not in main:
            grid.wall[cell[1]][cell[0]] = False
            cell = prev[cell]


def braid(grid, rng):
    """Removes every dead end: one that a wall separates from other water is
    opened into it (a loop), else it is filled with rock."""
    changed = True
    while changed:
        changed = False
        for x, y in grid.free_cells():
            if grid.degree(x, y) >= 2:
                continue
            options = []
            for dx, dy in STEPS:
                wx, wy = x + dx, y + dy
                if grid.interior(wx, wy) and grid.wall[wy][wx]:
                    beyond = sum(1 for ex, ey in STEPS if (wx + ex, wy + ey) != (x, y) and grid.free(wx + ex, wy + ey))
                    if beyond:
                        options.append((wx, wy))
            if options:
                wx, wy = rng.pick(options)
                grid.wall[wy][wx] = False
            else:
                grid.wall[y][x] = True
            changed = True


# Placing the start, the teleports, the attack items and the points.

def near_cell(a, b):
    return abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1


def place_teleports(grid, start):
    """Two teleports as far apart as the sea allows, neither next to the other
    nor to the start, each with a free exit and neither cutting the sea, so
    that every cell stays in reach on foot and the teleports are a short
    cut."""
    all_free = set(grid.free_cells())
    dist = flood(grid, start)
    order = sorted(dist, key=lambda c: (-dist[c], c[1], c[0]))

    def usable(cell, other):
        if near_cell(cell, start) or (other and near_cell(cell, other)):
            return False
        blocked = {cell} | ({other} if other else set())
        return len(flood(grid, start, blocked)) == len(all_free) - len(blocked)

    first = next((c for c in order if usable(c, None)), None)
    if first is None:
        return None
    from_first = flood(grid, first)
    order = sorted(from_first, key=lambda c: (-from_first[c], c[1], c[0]))
    second = next((c for c in order if c != first and usable(c, first)), None)
    if second is None:
        return None
    return first, second


def spread_cells(candidates, count, away_from):
    """Cells far from the given ones and from each other, by farthest-point
    sampling in steps on the map."""
    chosen = []
    taken = list(away_from)
    for _ in range(count):
        best = None
        for cell in candidates:
            if cell in chosen:
                continue
            d = min(abs(cell[0] - t[0]) + abs(cell[1] - t[1]) for t in taken)
            key = (d, -cell[1], -cell[0])
            if best is None or key > best[0]:
                best = (key, cell)
        if best is None:
            break
        chosen.append(best[1])
        taken.append(best[1])
    return chosen


def wall_characters(grid, rng, spec):
    """The titleset's obstacle characters: the border, the inner walls, and a
    few decor pieces (those with particle effects) on lone inner walls."""
    chars = [[" "] * grid.w for _ in range(grid.h)]
    for x, y in grid.cells():
        if grid.wall[y][x]:
            chars[y][x] = rng.weighted(spec["border"] if not grid.interior(x, y) else spec["walls"])
    lone = [(x, y) for (x, y) in grid.cells() if grid.interior(x, y) and grid.wall[y][x]
            and sum(1 for dx, dy in STEPS if grid.wall[y + dy][x + dx]) <= 1]
    rng.shuffle(lone)
    for i, (x, y) in enumerate(lone[:spec["decor_max"]]):
        chars[y][x] = spec["decor"][i % len(spec["decor"])]
    return chars


def enemies_for(spec, level, rng):
    """The enemies' names: the chasers come in with the later levels, at most
    three anglers and four jellies, and never the whole pack."""
    lo, hi = spec["enemies"]
    count = lerp_int(lo, hi, level, LEVEL_COUNT - 1)
    chasers = []
    if level >= spec["angler_from"]:
        chasers += ["Angler"] * min(3, 1 + (level - spec["angler_from"]) // 2)
    if level >= spec["jelly_from"]:
        chasers += ["Jelly"] * min(4, 1 + (level - spec["jelly_from"]) // 2)
    chasers = chasers[:max(0, count - 1)]
    simple = ["Crab", "Eel", "Puffer"]
    rest = [simple[(level + i) % 3] for i in range(count - len(chasers))]
    names = rest + chasers
    rng.shuffle(names)
    return names


def items_for(spec, level, timed, rng):
    """The listed items, from the kinds that have come in by this level; a
    Time item only where the clock runs."""
    lo, hi = spec["items"]
    count = lerp_int(lo, hi, level, LEVEL_COUNT - 1)
    pool = [(name, weight) for name, first, weight in ITEM_KINDS
            if level >= first and (name != "Time" or timed)]
    items = []
    for _ in range(count):
        # Every kind that has come in shows up before one comes twice.
        fresh = [(n, w) for n, w in pool if n not in items]
        items.append(rng.weighted(fresh if fresh else pool))
    return items


@dataclass
class Level:
    width: int
    height: int
    # Map lines, the first line first.
    lines: list
    items: list
    enemies: list
    time: int
    # Cells a hero can walk on, the teleports' cells not counted.
    water: int


def check(grid, start, teleports, points, items, enemies, least_water):
    """The rules every shipped level keeps; the reason of the first broken."""
    free = set(grid.free_cells())
    if len(free) < 0.55 * (grid.w - 2) * (grid.h - 2):
        return "too much rock"
    if len(free) - len(teleports) < least_water:
        return "less water than the level before"
    if any(grid.degree(x, y) < 2 for x, y in free):
        return "dead end"
    blocked = set(teleports)
    if len(flood(grid, start, blocked)) != len(free) - len(blocked):
        return "water out of reach"
    if teleports:
        a, b = teleports
        if near_cell(a, b):
            return "teleports side by side"
        for t in teleports:
            if not any(grid.free(t[0] + dx, t[1] + dy) for dx, dy in EXIT_STEPS):
                return "teleport without exit"
    if points < len(items) + 2:
        return "too few points"
    reachable = len(free) - len(blocked) - 1
    if reachable < len(enemies) + len(items) + 10:
        return "too little room"
    return None


def generate(titleset, level, least_water):
    """The level, with at least least_water cells of water a hero can walk on
    (the teleports' cells do not count)."""
    spec = TITLESETS[titleset]
    w, h = level_size(spec, level)
    reason = None
    for attempt in range(200):
        rng = Rng(titleset * 1000 + level * 10 + attempt * 100003)
        grid = Grid(w, h)
        style = spec["style"]
        if style == "maze":
            layout_maze(grid, rng, 0.08 + 0.01 * level)
        elif style == "reef":
            layout_reef(grid, rng, level)
        elif style == "caves":
            layout_caves(grid, rng)
        elif style == "islands":
            layout_islands(grid, rng)
        elif style == "halls":
            layout_halls(grid, rng)
        else:
            layout_mix(grid, rng, level)
        connect(grid)
        braid(grid, rng)
        connect(grid)
        free = grid.free_cells()
        if not free:
            reason = "no water"
            continue
        # The start near the bottom middle of the map, in water.
        start = min(free, key=lambda c: (abs(c[0] - w // 2) + abs(c[1] - (h - 2)) * 2, c[1], c[0]))
        teleports = ()
        if level >= spec["teleport_from"]:
            teleports = place_teleports(grid, start) or ()
            if not teleports:
                reason = "no place for the teleports"
                continue
        enemies = enemies_for(spec, level, rng)
        timed = level >= spec["time_from"]
        items = items_for(spec, level, timed, rng)
        open_cells = [c for c in free if c != start and c not in teleports]
        attack_count = lerp_int(spec["attacks"][0], spec["attacks"][1], level, LEVEL_COUNT - 1)
        attacks = spread_cells(open_cells, attack_count, [start] + list(teleports))
        # Some water stays empty: room for the items that come during play.
        rest = [c for c in open_cells if c not in attacks]
        rng.shuffle(rest)
        empty = set(rest[:len(rest) // 8])
        points = [c for c in rest if c not in empty]
        reason = check(grid, start, teleports, len(points), items, enemies, least_water)
        if reason:
            continue
        chars = wall_characters(grid, rng, spec)
        for x, y in points:
            chars[y][x] = "."
        for x, y in attacks:
            chars[y][x] = "*"
        for x, y in teleports:
            chars[y][x] = "@"
        chars[start[1]][start[0]] = "S"
        time = 0
        if timed:
            time = int((30 + len(points) * spec["seconds_per_point"] + 9) // 10 * 10)
        return Level(w, h, [" ".join(row) for row in chars], items, enemies, time, len(free) - len(teleports))
    raise RuntimeError(f"titleset {titleset}, level {level + 1}: no layout keeps the rules, the last: {reason}")


def write_text(path, text):
    path.write_bytes(b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le"))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: levelgen <data folder>\n")
        return 2
    data = Path(argv[1])
    for titleset in range(1, TITLESET_COUNT + 1):
        folder = data / f"Titleset{titleset}"
        folder.mkdir(parents=True, exist_ok=True)
        water = 0
        for level in range(LEVEL_COUNT):
            result = generate(titleset, level, water)
            water = result.water
            name = f"Level{level + 1:02d}"
            items = "".join(f"{i} " for i in result.items)
            enemies = "".join(f'"{e}" ' for e in result.enemies)
            write_text(folder / f"{name}.dat",
                       f"// Titleset {titleset}, level {level + 1}: made by tools/levelgen (scripts/levels).\n"
                       f"Width = {result.width}\nHeight = {result.height}\nTime = {result.time}\n"
                       f"Items {{ {items}}}\nEnemies {{ {enemies}}}\n")
            write_text(folder / f"{name}.map", "\n".join(result.lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
