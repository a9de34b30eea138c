// Draws PARCEL's 160 x 100 state map from US Census state boundaries (the us-atlas package) and
// writes it as text art, one line a row, '.' for background and 'w' for a white line.
//
// usage: node statemap.mjs TABLES.txt OUT.txt
//
// TABLES.txt is PARCEL's table file: its "text"/"real" pairs are the states' names and points, which
// the map must hold. The tool prints, for every point, the state it falls in on the globe;
// build/tools/state_map_sheet says which points the drawn map fails (see the README), and the
// hand edit that mends them goes into a copy of the generated file.

import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { geoArea, geoContains } from "d3-geo";
import { geoSatellite } from "d3-geo-projection";
import { feature, mesh } from "topojson-client";

const kWidth = 160, kHeight = 100;
const kEarthRadiusKm = 6371.0088;
const kSmallestIslandKm2 = 1500;
const kSimplifyPixels = 0.5;  // how far a simplified line may stray from the boundary

// The view: a tilted perspective from 1.708 earth radii over the middle of the country, turned in
// the picture's plane and scaled so that the coasts and borders fill the picture.
const kRotate = [87.267, -40.278, 18.239];
const kDistance = 1.708, kTilt = -20.951, kTurnDegrees = 14.435;
const kScale = [246.857, 236.119], kOffset = [97.040, 45.773];

// Outside the 48 contiguous states; the District of Columbia (11) is drawn as part of Maryland (24).
const kLeftOut = new Set(["02", "15", "60", "66", "69", "72", "78"]);
const kDistrict = "11", kMaryland = "24";

function readStates(tablesPath) {
  const states = [];
  let name = null;
  for (const line of readFileSync(tablesPath, "utf8").split("\n")) {
    const text = line.match(/^text "(.*)"\s*$/);
    const real = line.match(/^real\s+(\S+)\s+(\S+)\s*$/);
    if (text) name = text[1];
    if (real && name !== null) {
      states.push({ name, x: Number(real[1]), y: Number(real[2]) });
      name = null;
    }
  }
  if (states.length !== 48) throw new Error(`${tablesPath}: expected 48 states, found ${states.length}`);
  return states;
}

function makeView() {
  const satellite = geoSatellite().distance(kDistance).tilt(kTilt).rotate(kRotate).scale(1).translate([0, 0]);
  const turn = (kTurnDegrees * Math.PI) / 180, cos = Math.cos(turn), sin = Math.sin(turn);
  return {
    project(lonLat) {
      const p = satellite(lonLat);
      if (!p) return null;
      const u = p[0] * cos - p[1] * sin, w = p[0] * sin + p[1] * cos;
      return [kScale[0] * u + kOffset[0], kScale[1] * w + kOffset[1]];
    },
    invert([x, y]) {
      const u = (x - kOffset[0]) / kScale[0], w = (y - kOffset[1]) / kScale[1];
      return satellite.invert([u * cos + w * sin, -u * sin + w * cos]);
    },
  };
}

// Each state without its small islands; the topology's own arcs, so shared borders stay shared.
function keptStates(topology) {
  const kept = [];
  for (const geometry of topology.objects.states.geometries) {
    if (kLeftOut.has(geometry.id)) continue;
    const polygons = geometry.type === "Polygon" ? [geometry.arcs] : geometry.arcs;
    const big = polygons.filter((arcs) => {
      const area = geoArea(feature(topology, { type: "Polygon", arcs })) * kEarthRadiusKm ** 2;
      return area >= kSmallestIslandKm2;
    });
    kept.push({ ...geometry, type: "MultiPolygon", arcs: big });
  }
  return kept;
}

// A pixel's centre is its whole-number point, as the states' points are.

// Douglas-Peucker on a projected line; its ends stay, so lines still meet where borders meet.
function simplify(points, tolerance) {
  if (points.length < 3) return points;
  const [ax, ay] = points[0], [bx, by] = points[points.length - 1];
  const dx = bx - ax, dy = by - ay, length = Math.hypot(dx, dy);
  let farthest = 0, index = 0;
  for (let i = 1; i < points.length - 1; ++i) {
    const [px, py] = points[i];
    const distance = length === 0 ? Math.hypot(px - ax, py - ay) : Math.abs(dy * (px - ax) - dx * (py - ay)) / length;
    if (distance > farthest) { farthest = distance; index = i; }
  }
  if (farthest <= tolerance) return [points[0], points[points.length - 1]];
  const left = simplify(points.slice(0, index + 1), tolerance);
  return left.slice(0, -1).concat(simplify(points.slice(index), tolerance));
}

function rasterise(lines) {
  const pixels = Array.from({ length: kHeight }, () => new Array(kWidth).fill(false));
  const plot = (x, y) => {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y][x] = true;
  };
  for (const line of lines) {
    const cells = line.map(([x, y]) => [Math.round(x), Math.round(y)]);
    for (let i = 1; i < cells.length; ++i) {
      // Bresenham from one vertex's pixel to the next.
      let [x0, y0] = cells[i - 1];
      const [x1, y1] = cells[i];
      const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
      const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      let error = dx + dy;
      for (;;) {
        plot(x0, y0);
        if (x0 === x1 && y0 === y1) break;
        const twice = 2 * error;
        if (twice >= dy) { error += dy; x0 += sx; }
        if (twice <= dx) { error += dx; y0 += sy; }
      }
    }
  }
  return pixels;
}

function main() {
  const [tablesPath, outPath] = process.argv.slice(2);
  if (!tablesPath || !outPath) {
    console.error("usage: node statemap.mjs TABLES.txt OUT.txt");
    process.exit(2);
  }
  const states = readStates(tablesPath);
  const require = createRequire(import.meta.url);
  const topology = JSON.parse(readFileSync(require.resolve("us-atlas/states-10m.json"), "utf8"));
  const view = makeView();
  const kept = keptStates(topology);

  const collection = { type: "GeometryCollection", geometries: kept };
  const outline = mesh(topology, collection, (a, b) => {
    const pair = new Set([a.id, b.id]);
    return !(pair.has(kDistrict) && pair.has(kMaryland));
  });
  const lines = outline.coordinates.map((line) => simplify(line.map((p) => view.project(p)), kSimplifyPixels));
  const pixels = rasterise(lines);
  writeFileSync(outPath, pixels.map((row) => row.map((on) => (on ? "w" : ".")).join("") + "\n").join(""));

  // Where each state's point falls on the globe. Whether the drawn map gives it a closed region of
  // its own is for state_map_sheet to say, on this file or on the edited copy.
  const shapes = new Map(kept.map((g) => [g.properties.name, feature(topology, g)]));
  const district = feature(topology, topology.objects.states.geometries.find((g) => g.id === kDistrict));
  let onGlobe = 0;
  states.forEach((state, i) => {
    const lonLat = view.invert([state.x, state.y]);
    const at = [...shapes].find(([, shape]) => geoContains(shape, lonLat))?.[0] ??
        (geoContains(district, lonLat) ? "Maryland" : "nowhere");
    if (at === state.name) ++onGlobe;
    console.log(`${String(i + 1).padStart(2)} ${state.name.padEnd(14)} (${state.x}, ${state.y}) ${at === state.name ? "ok" : `on the globe in ${at}`}`);
  });
  const touches = {
    left: pixels.some((row) => row[0]), right: pixels.some((row) => row[kWidth - 1]),
    top: pixels[0].some(Boolean), bottom: pixels[kHeight - 1].some(Boolean),
  };
  console.log(`${onGlobe} of 48 points inside their state on the globe`);
  console.log(`lines touch the edges: ${Object.entries(touches).map(([k, v]) => `${k} ${v ? "yes" : "NO"}`).join(", ")}`);
}

main();
