"""A mirror of the game's road passes (straightening, blocks and lots, junctions).

The game runs these passes on every city when it loads cities.json; the generator runs the same rules
on its own output so that it can check the city every later system sees, not only the authored grid."""

import math

from .cities import rules_of
from .tiles import (GRASS, PAVEMENT, ROAD, SAND, SIDEWALK, TILE, is_blocked, is_junction_code, is_road,
                    may_become_road)

DIRECTIONS = ((1, 0), (-1, 0), (0, 1), (0, -1))
UNREACHED = 2147483647

class PassedCity:
    """The state of a city after the passes: tiles, diagonal marks, lots and junction boxes."""

    def __init__(self, width, height, tiles):
        self.W = width
        self.H = height
        self.tiles = bytearray(tiles)
        self.diagonal = bytearray(width * height)
        self.diagonal_cells = 0  # cells of diagonal road pieces found by straightening (the mask is cleared)
        self.lots = []  # (x, y, size_x, size_y, dir_x, dir_y, width, depth)
        self.lot_cells = set()
        self.junctions = []  # (min_x, min_y, max_x, max_y)


def cover_cells(rect, width, height, grow=0):
    """Cells under a building rectangle (x, y, w, h in map units), optionally grown by `grow` cells."""
    x, y, w, h = rect
    x0 = math.floor(x / TILE) - grow
    x1 = math.ceil((x + w) / TILE) - 1 + grow
    y0 = math.floor(y / TILE) - grow
    y1 = math.ceil((y + h) / TILE) - 1 + grow
    return [(cx, cy) for cy in range(max(y0, 0), min(y1, height - 1) + 1)
            for cx in range(max(x0, 0), min(x1, width - 1) + 1)]


def run_passes(map_id, width, height, tiles, rects):
    city = PassedCity(width, height, tiles)
    straighten(city, rects)
    lay_blocks(city, map_id, rects)
    find_junctions(city)
    return city


# ---- Straighten ------------------------------------------------------------------------------------


def straighten(city, rects):
    W, H, t = city.W, city.H, city.tiles
    road = [is_road(c) for c in t]
    hrun = _runs(road, W, H, True)
    vrun = _runs(road, W, H, False)
    _mark_diagonals(city, road, hrun, vrun)
    xmask = bytearray(W * H)
    ymask = bytearray(W * H)
    for i in range(W * H):
        if road[i] and not city.diagonal[i]:
            xmask[i] = hrun[i] >= 4
            ymask[i] = vrun[i] >= 4
    out = bytearray(W * H)
    _bands(xmask, W, H, True, out)
    _bands(ymask, W, H, False, out)
    # The game clears the diagonal marks once the bands are drawn, so the later passes never see them.
    city.diagonal_cells = sum(city.diagonal)
    city.diagonal = bytearray(W * H)
    covered = set()
    for rect in rects:
        covered.update(cover_cells(rect, W, H))
    for i in range(W * H):
        if road[i]:
            if not out[i]:
                t[i] = SIDEWALK
        elif out[i] and (i % W, i // W) not in covered and may_become_road(t[i]):
            t[i] = ROAD


def _runs(road, W, H, along_x):
    runs = [0] * (W * H)
    lines, length = (H, W) if along_x else (W, H)
    for line in range(lines):
        pos = 0
        while pos < length:
            index = line * W + pos if along_x else pos * W + line
            if not road[index]:
                pos += 1
                continue
            end = pos
            while end < length and road[line * W + end if along_x else end * W + line]:
                end += 1
            for p in range(pos, end):
                runs[line * W + p if along_x else p * W + line] = end - pos
            pos = end
    return runs


def _mark_diagonals(city, road, hrun, vrun):
    W, H = city.W, city.H
    candidate = [road[i] and hrun[i] <= 19 and vrun[i] <= 19 for i in range(W * H)]
    seen = bytearray(W * H)
    for start in range(W * H):
        if not candidate[start] or seen[start]:
            continue
        seen[start] = 1
        stack, piece = [start], []
        while stack:
            i = stack.pop()
            piece.append(i)
            x, y = i % W, i // W
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if (dx or dy) and 0 <= nx < W and 0 <= ny < H:
                        j = ny * W + nx
                        if candidate[j] and not seen[j]:
                            seen[j] = 1
                            stack.append(j)
        xs = [i % W for i in piece]
        ys = [i // W for i in piece]
        if len(piece) < 12 or max(xs) - min(xs) < 5 or max(ys) - min(ys) < 5:
            continue
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        sxx = sum((x - mx) ** 2 for x in xs)
        syy = sum((y - my) ** 2 for y in ys)
        sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
        theta = 0.5 * math.atan2(2 * sxy, sxx - syy)
        m = (sxx + syy) / 2
        d = math.sqrt(max(0.0, (sxx + syy) ** 2 / 4 - (sxx * syy - sxy ** 2)))
        along, across = m + d, max(m - d, 0.001)
        if along / across >= 6 and abs(math.sin(2 * theta)) >= 0.25:
            for i in piece:
                city.diagonal[i] = 1


def _bands(mask, W, H, columns, out):
    lines, length = (W, H) if columns else (H, W)

    def index(line, pos):
        return pos * W + line if columns else line * W + pos

    bands = []
    previous = []
    for line in range(lines):
        segments = []
        pos = 0
        while pos < length:
            if mask[index(line, pos)]:
                end = pos
                while end + 1 < length and mask[index(line, end + 1)]:
                    end += 1
                segments.append((pos, end))
                pos = end + 1
            else:
                pos += 1
        current = []
        for first, last in segments:
            chosen = None
            for b in previous:
                if b in current:
                    continue
                _, bf, bl = bands[b][-1]
                if bf <= last and first <= bl:
                    chosen = b
                    break
            if chosen is None:
                chosen = len(bands)
                bands.append([])
            bands[chosen].append((line, first, last))
            current.append(chosen)
        previous = current
    for band in bands:
        if len(band) < 16:
            continue
        for j, (line, _, _) in enumerate(band):
            window = band[max(0, j - 5):min(len(band), j + 6)]
            firsts = sorted(s[1] for s in window)
            lasts = sorted(s[2] for s in window)
            first, last = firsts[len(window) // 2], lasts[len(window) // 2]
            for pos in range(first, last + 1):
                out[index(line, pos)] = 1


# ---- LayBlocks -------------------------------------------------------------------------------------


def lay_blocks(city, map_id, rects):
    rules = rules_of(map_id)
    if not rules.lot_depth:
        return
    depth, start, lawns = rules.lot_depth, rules.lot_start, rules.front_lawns
    W, H, t = city.W, city.H, city.tiles
    near = bytearray(W * H)
    for rect in rects:
        for cx, cy in cover_cells(rect, W, H, grow=1):
            near[cy * W + cx] = 1
    dist = [UNREACHED] * (W * H)
    direction = [(0, 0)] * (W * H)
    queue = []
    for i in range(W * H):
        if is_blocked(t[i]):
            continue
        x, y = i % W, i // W
        for dx, dy in DIRECTIONS:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and is_road(t[ny * W + nx]) and not city.diagonal[ny * W + nx]:
                dist[i] = 1
                direction[i] = (dx, dy)
                queue.append(i)
                break
    head = 0
    while head < len(queue):
        i = queue[head]
        head += 1
        x, y = i % W, i // W
        for dx, dy in DIRECTIONS:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H:
                j = ny * W + nx
                if not is_blocked(t[j]) and dist[j] == UNREACHED:
                    dist[j] = dist[i] + 1
                    direction[j] = direction[i]
                    queue.append(j)
    for i in range(W * H):
        if dist[i] == 1 and not near[i]:
            t[i] = SIDEWALK
    last = start + depth
    used = bytearray(W * H)
    for y in range(H):
        for x in range(W):
            i = y * W + x
            if dist[i] != start or used[i] or near[i] or is_blocked(t[i]):
                continue
            dx, dy = direction[i]
            ax, ay = (0, 1) if dx != 0 else (1, 0)
            for width in (4, 3, 2):
                cells = [(x + a * ax - k * dx, y + a * ay - k * dy) for a in range(width) for k in range(depth)]
                if all(_lot_cell_fits(city, c, dist, near, used, start, last) for c in cells):
                    size_x, size_y = (depth, width) if dx != 0 else (width, depth)
                    city.lots.append((min(x, x - (depth - 1) * dx), min(y, y - (depth - 1) * dy),
                                      size_x, size_y, dx, dy, width, depth))
                    for cx, cy in cells:
                        used[cy * W + cx] = 1
                        t[cy * W + cx] = PAVEMENT
                        city.lot_cells.add((cx, cy))
                    if lawns:
                        for a in range(width):
                            fx, fy = x + dx + a * ax, y + dy + a * ay
                            if 0 <= fx < W and 0 <= fy < H and dist[fy * W + fx] == 2:
                                t[fy * W + fx] = GRASS
                    break
    component = _components(city)
    for i in range(W * H):
        if is_blocked(t[i]) or near[i] or used[i] or dist[i] == UNREACHED or dist[i] < last:
            continue
        if t[i] != SAND:
            h = ((component[i] * 2654435761) % (1 << 32)) >> 7
            t[i] = GRASS if h % 10 < 7 else PAVEMENT


def _lot_cell_fits(city, cell, dist, near, used, start, last):
    x, y = cell
    if not (0 <= x < city.W and 0 <= y < city.H):
        return False
    i = y * city.W + x
    return not is_blocked(city.tiles[i]) and not near[i] and not used[i] and start <= dist[i] <= last


def _components(city):
    W, H, t = city.W, city.H, city.tiles
    number = [-1] * (W * H)
    count = 0
    for start in range(W * H):
        if number[start] >= 0 or is_blocked(t[start]):
            continue
        number[start] = count
        stack = [start]
        while stack:
            i = stack.pop()
            x, y = i % W, i // W
            for dx, dy in DIRECTIONS:
                nx, ny = x + dx, y + dy
                if 0 <= nx < W and 0 <= ny < H:
                    j = ny * W + nx
                    if number[j] < 0 and not is_blocked(t[j]):
                        number[j] = count
                        stack.append(j)
        count += 1
    return number


# ---- FindJunctions ---------------------------------------------------------------------------------


def find_junctions(city):
    W, H, t = city.W, city.H, city.tiles

    def crossing_road(i):
        return is_junction_code(t[i]) and not city.diagonal[i]

    cell = bytearray(W * H)
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            i = y * W + x
            if all(crossing_road(j) for j in (i, i + 1, i - 1, i + W, i - W)):
                cell[i] = 1
    seen = bytearray(W * H)
    for start in range(W * H):
        if not cell[start] or seen[start]:
            continue
        seen[start] = 1
        stack, members = [start], []
        while stack:
            i = stack.pop()
            members.append(i)
            for j in (i + 1, i - 1, i + W, i - W):
                if cell[j] and not seen[j]:
                    seen[j] = 1
                    stack.append(j)
        if len(members) <= 16:
            xs = [i % W for i in members]
            ys = [i // W for i in members]
            city.junctions.append((min(xs), min(ys), max(xs), max(ys)))
